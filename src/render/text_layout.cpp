/*
 * Turns runs of coloured text into textured quads in three passes: runs are decoded to letters
 * that carry their colour, letters are split into lines held as index ranges, and a pen walks each
 * line and emits a quad for each glyph that shows. Breaking and placing both step by
 * LineBreaker::Advance, so measured widths agree with drawn positions. Arrange clears and refills
 * the same three arrays on each call.
 */
#include "render/text_layout.hpp"

#include "render/font.hpp"

namespace render {

using engine::TextAlignment;
using engine::Vec2;

namespace {

// Hands each code point of the text to `take`; a byte that starts no valid sequence is U+FFFD.
template <typename Take>
void ForEachCodepoint(std::string_view text, Take take) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte tell how many bytes follow: 0xC3 announces one, 0xE2 two,
    // 0xF0 three. A stray continuation byte such as 0x80 gives -1.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is caught before it is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      take(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte. For C3 A9, 0xC3 & 0x1F is 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9, the letter é.
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    take(valid ? cp : U'\uFFFD');
    // After a broken sequence only its first byte is skipped, so a good character right behind it
    // is still decoded.
    i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
  }
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so the byte count is always enough room.
  out.reserve(text.size());
  ForEachCodepoint(text, [&out](char32_t cp) { out.push_back(cp); });
  return out;
}

namespace {

using Letter = TextLayout::Letter;
using Line = TextLayout::Line;

void DecodeLetters(const std::vector<engine::TextRun>& runs, const engine::Color& labelColour,
                   std::vector<Letter>& letters) {
  letters.clear();
  for (const engine::TextRun& run : runs) {
    const engine::Color colour = engine::RunColor(run, labelColour);
    ForEachCodepoint(run.text, [&letters, &colour](char32_t cp) { letters.push_back({cp, colour}); });
  }
}

class LineBreaker {
 public:
  LineBreaker(Font& font, const std::vector<Letter>& letters, float em) : font_(font), letters_(letters), em_(em) {}

  // Pen step from letter i to the next, in layout units. The kerning pair is taken from the whole
  // text, so it also counts across the boundary of two runs or two lines.
  float Advance(std::size_t i) {
    float advance = font_.GetGlyph(letters_[i].codepoint).advance;
    if (i + 1 < letters_.size()) advance += font_.Kerning(letters_[i].codepoint, letters_[i + 1].codepoint);
    return advance * em_;
  }

  // Width of [begin, end) without the spaces at its end.
  float Width(std::size_t begin, std::size_t end) {
    while (end > begin && letters_[end - 1].codepoint == U' ') --end;
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += Advance(i);
    return width;
  }

  // Fills lines with index ranges into the letters. A newline belongs to no line, and the final
  // push always happens, so empty text still gives one empty line; Arrange relies on that when it
  // takes size() - 1.
  void Break(float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    std::size_t begin = 0, lastSpace = 0;
    float pen = 0;
    for (std::size_t i = 0; i < letters_.size(); ++i) {
      char32_t cp = letters_[i].codepoint;
      if (cp == U'\n') {
        lines.push_back({begin, i, Width(begin, i)});
        begin = i + 1, lastSpace = 0, pen = 0;
        continue;
      }
      pen += Advance(i);
      if (cp == U' ') {
        // Index where the next line would start. Zero means no space seen yet on this line, since
        // it can never exceed begin. Spaces skip the width test, so they never cause a wrap
        // themselves.
        lastSpace = i + 1;
        continue;
      }
      // A word that does not fit moves to the next line, unless it is the line's first.
      if (maxWidth > 0 && pen > maxWidth && lastSpace > begin) {
        // With steps of 1 and a width of 4, "ab cd" overflows at 'd' (pen 5): the line is [0, 3)
        // with width 2, its trailing space uncounted, and the next begins at 'c' with the pen at
        // 2.
        lines.push_back({begin, lastSpace, Width(begin, lastSpace)});
        begin = lastSpace, lastSpace = 0;
        pen = Width(begin, i + 1);
      }
    }
    lines.push_back({begin, letters_.size(), Width(begin, letters_.size())});
  }

 private:
  Font& font_;
  const std::vector<Letter>& letters_;
  float em_;
};

// -1 left or bottom, 0 centre, 1 right or top.
int Horizontal(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: return -1;
    case TextAlignment::TopRight: case TextAlignment::Right: case TextAlignment::BottomRight: return 1;
    default: return 0;
  }
}

int Vertical(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: return 1;
    case TextAlignment::BottomLeft: case TextAlignment::Bottom: case TextAlignment::BottomRight: return -1;
    default: return 0;
  }
}

}  // namespace

std::vector<GlyphQuad> TextLayout::Layout(Font& font, const std::vector<engine::TextRun>& runs, const TextStyle& style,
                                          const engine::Rect& box) {
  TextLayout layout;
  layout.Arrange(font, runs, style, box);
  return std::move(layout.quads_);
}

const std::vector<GlyphQuad>& TextLayout::Arrange(Font& font, const std::vector<engine::TextRun>& runs,
                                                  const TextStyle& style, const engine::Rect& box) {
  DecodeLetters(runs, style.colour, letters_);
  LineBreaker breaker(font, letters_, style.em);
  float boxWidth = box.max.x - box.min.x;
  // A width of zero turns wrapping off in Break, so a box without width never wraps either.
  breaker.Break(style.wrap ? boxWidth : 0.0f, lines_);

  const float lineHeight = font.lineHeight() * style.em;
  const float ascent = font.ascent() * style.em;
  // N lines have N - 1 steps between baselines, plus the reach of the first line above and of the
  // last one below.
  const float blockHeight = static_cast<float>(lines_.size() - 1) * lineHeight + (font.ascent() - font.descent()) * style.em;
  float firstBaseline = 0;
  switch (Vertical(style.alignment)) {
    case 1: firstBaseline = box.max.y - ascent; break;
    case -1: firstBaseline = box.min.y + blockHeight - ascent; break;
    default: firstBaseline = box.center().y + blockHeight * 0.5f - ascent; break;
  }

  quads_.clear();
  for (std::size_t n = 0; n < lines_.size(); ++n) {
    const Line& line = lines_[n];
    int h = Horizontal(style.alignment);
    float pen = h < 0 ? box.min.x : h > 0 ? box.max.x - line.width : box.center().x - line.width * 0.5f;
    float baseline = firstBaseline - static_cast<float>(n) * lineHeight;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph& glyph = font.GetGlyph(letters_[i].codepoint);
      if (glyph.visible && letters_[i].codepoint != U' ') {
        Vec2 topLeft = Vec2(pen, baseline) + glyph.offset * style.em;
        Vec2 size = glyph.size * style.em;
        // Layout y runs up while v runs down from the picture's top row, so the lower corner takes
        // uvMax.y and the upper one uvMin.y.
        quads_.push_back({{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y},
                         {glyph.region.uvMin.x, glyph.region.uvMax.y}, {glyph.region.uvMax.x, glyph.region.uvMin.y},
                         letters_[i].colour});
      }
      // Spaces and invisible glyphs draw nothing but still move the pen.
      pen += breaker.Advance(i);
    }
  }
  return quads_;
}

}  // namespace render
