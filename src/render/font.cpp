/*
 * Opens the first path that holds a usable font, bakes its glyphs into the texture atlas when they
 * are first asked for, and can draw a whole text into a bitmap without the atlas. The constructor
 * leaves info_ null when the data is no font, and Load hands out only fonts where it is set, so
 * the other methods use it unchecked. Glyphs and kerning pairs are kept once looked up. Metrics
 * are held in em units, which a caller multiplies by its pixel height.
 */
#include "render/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "render/text_layout.hpp"

namespace render {

namespace {
// Does no bounds check: the caller makes sure that `bytes` bytes follow `at`. The bytes 0x01 0x02
// give 258.
std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | data[at + static_cast<std::size_t>(i)];
  return value;
}

// stb_truetype trusts the file it is given and reads wherever its offsets point: a file that is not a
// font, or one cut short, would make it read past the end. Checks the font's header and that each table
// of its directory lies inside the file.
bool TablesInside(const std::vector<unsigned char>& data) {
  constexpr std::size_t kHeader = 12, kEntry = 16;
  // Sixteen bytes, because for a font collection stb_truetype reads the first font's offset from
  // bytes 12 to 15.
  if (data.size() < kHeader + 4) return false;
  const int start = stbtt_GetFontOffsetForIndex(data.data(), 0);
  // The offset is negative when the data is not a font; otherwise the whole header must fit after
  // it.
  if (start < 0 || static_cast<std::size_t>(start) > data.size() - kHeader) return false;
  const auto font = static_cast<std::size_t>(start);
  const std::size_t tables = BigEndian(data, font + 4, 2);
  // Dividing the room left tells how many entries fit: 100 bytes with the font at 0 hold (100 -
  // 12) / 16 = 5.
  if (tables == 0 || tables > (data.size() - font - kHeader) / kEntry) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = font + kHeader + i * kEntry;
    // The sum is made in 64 bits, since two 32-bit values could wrap round to a small number and
    // pass.
    const std::uint64_t offset = BigEndian(data, entry + 8, 4), length = BigEndian(data, entry + 12, 4);
    if (offset + length > data.size()) return false;
  }
  return true;
}
}  // namespace

engine::Result<Font::Loaded> Font::Load(const std::vector<std::string>& paths, TextureAtlas& atlas) {
  std::string notFonts;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened is passed over without a warning; it is named only if no path
    // opens at all.
    if (!in) continue;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Font> font(new Font(std::move(data), atlas));
    if (font->info_) return Loaded{std::move(font), notFonts.empty() ? "" : notFonts + "; " + path + " is drawn instead"};
    // A broken file does not stand in the way of the next face.
    if (!notFonts.empty()) notFonts += "; ";
    notFonts += path + ": not a TrueType font";
  }
  if (!notFonts.empty()) return engine::Error(notFonts);
  std::string none = "no font file found among";
  for (const std::string& path : paths) none += std::string(" ") += path;
  return engine::Error(none);
}

// info_ is set only once the data has parsed. stb_truetype keeps a pointer into data_, so data_
// must not change while info_ is in use.
Font::Font(std::vector<unsigned char> data, TextureAtlas& atlas) : data_(std::move(data)), atlas_(atlas) {
  auto info = std::make_unique<stbtt_fontinfo>();
  if (!TablesInside(data_) || !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
    return;
  info_ = std::move(info);
  bakeScale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), kBakeEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
  // Font units to ems: with 2048 units an em, an ascent of 1638 becomes about 0.8. The descent is
  // negative below the baseline.
  float perEm = bakeScale_ / kBakeEm;
  ascent_ = static_cast<float>(ascent) * perEm;
  descent_ = static_cast<float>(descent) * perEm;
  lineGap_ = static_cast<float>(gap) * perEm;
}

// Defined here because the header only declares stbtt_fontinfo, and unique_ptr needs the complete
// type to delete it.
Font::~Font() = default;

Glyph Font::Bake(int glyphIndex) {
  Glyph glyph;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyphIndex, &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * bakeScale_ / kBakeEm;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* field = stbtt_GetGlyphSDF(info_.get(), bakeScale_, glyphIndex, kFieldPadding, kEdgeValue,
                                           kValuePerPixel, &w, &h, &xoff, &yoff);
  // A glyph without an outline, such as a space, has no field: it stays invisible but keeps its
  // advance, so the pen still moves. A picture the atlas does not take ends the same way.
  if (!field) return glyph;
  Bitmap picture(w, h);
  for (int i = 0; i < w * h; ++i) picture.pixels[static_cast<std::size_t>(i)] = {255, 255, 255, field[i]};
  stbtt_FreeSDF(field, nullptr);
  std::optional<AtlasRegion> region = atlas_.Add(picture);
  if (!region) return glyph;
  glyph.region = *region;
  // stb_truetype counts y downwards from the baseline, ems here go up: a yoff of -36 becomes 0.75.
  glyph.offset = {static_cast<float>(xoff) / kBakeEm, -static_cast<float>(yoff) / kBakeEm};
  glyph.size = {static_cast<float>(w) / kBakeEm, static_cast<float>(h) / kBakeEm};
  glyph.visible = true;
  return glyph;
}

// The reference stays valid as more glyphs are added, since an unordered_map does not move its
// elements when it grows.
const Glyph& Font::GetGlyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
  // The question mark's glyph is copied under the missing character, sharing its atlas region. The
  // test for '?' itself ends the recursion when the font lacks that too; glyph 0 is baked then.
  if (index == 0 && codepoint != U'?') return glyphs_[codepoint] = GetGlyph(U'?');
  return glyphs_[codepoint] = Bake(index);
}

bool Font::HasGlyph(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

float Font::Kerning(char32_t left, char32_t right) const {
  // Labels are laid out every frame, and the font's kerning tables are searched pair by pair: each pair
  // is looked up once.
  const std::uint64_t pair = static_cast<std::uint64_t>(left) << 32 | right;
  // The left character fills the high 32 bits, so "AV" and "VA" are separate entries.
  if (auto it = kerning_.find(pair); it != kerning_.end()) return it->second;
  const float advance =
      static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
      bakeScale_ / kBakeEm;
  kerning_.emplace(pair, advance);
  return advance;
}

// Works in three passes: measures the text, stamps each letter's coverage into a mask, then builds
// rim and colour from the mask. Measuring and stamping must advance the pen alike, or the letters
// would not fit the width.
Bitmap Font::Rasterize(std::string_view text, float pixelHeight, float outline) {
  std::vector<char32_t> codepoints = DecodeUtf8(text);
  float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), pixelHeight);
  float width = 0;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoints[i]), &advance, &bearing);
    width += static_cast<float>(advance) * scale;
    if (i + 1 < codepoints.size()) width += Kerning(codepoints[i], codepoints[i + 1]) * pixelHeight;
  }
  // Leaves room for the rim on every side plus two spare pixels: an outline of 1.5 gives a margin
  // of 4.
  const int margin = static_cast<int>(std::ceil(outline)) + 2;
  const float ascent = ascent_ * pixelHeight, descent = descent_ * pixelHeight;
  Bitmap coverage(static_cast<int>(std::ceil(width)) + 2 * margin, static_cast<int>(std::ceil(ascent - descent)) + 2 * margin);
  std::vector<unsigned char> mask(coverage.pixels.size(), 0);
  float pen = static_cast<float>(margin);
  const int baseline = margin + static_cast<int>(std::lround(ascent));
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cp = static_cast<int>(codepoints[i]);
    stbtt_GetCodepointBitmapBox(info_.get(), cp, scale, scale, &x0, &y0, &x1, &y1);
    int x = static_cast<int>(std::lround(pen)) + x0, y = baseline + y0;
    // A letter whose box does not lie wholly inside the picture is left out, as stb_truetype would
    // write past the mask; the pen advances all the same.
    if (x >= 0 && y >= 0 && x + (x1 - x0) <= coverage.width && y + (y1 - y0) <= coverage.height)
      stbtt_MakeCodepointBitmap(info_.get(), mask.data() + static_cast<std::size_t>(y) * coverage.width + x, x1 - x0,
                                y1 - y0, coverage.width, scale, scale, cp);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info_.get(), cp, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < codepoints.size()) pen += Kerning(codepoints[i], codepoints[i + 1]) * pixelHeight;
  }
  // A dark rim under the white letters keeps them readable on any colour.
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x) {
      float rim = 0;
      int reach = static_cast<int>(std::ceil(outline));
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= coverage.width || sy >= coverage.height) continue;
          // With an outline of 2, the rim is full up to 1.5 pixels away, half at 2 and gone from
          // 2.5, which softens its edge.
          float fall = glm::clamp(outline + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
          // The strongest neighbour counts, not the sum, so nearby pixels do not add up to a
          // heavier rim.
          rim = std::max(rim, fall * mask[static_cast<std::size_t>(sy) * coverage.width + sx] / 255.0f);
        }
      float letter = mask[static_cast<std::size_t>(y) * coverage.width + x] / 255.0f;
      float alpha = std::max(letter, rim * 0.85f);
      // Alpha is straight, so the white share is divided by the total: a letter of 0.5 over a full
      // rim has alpha 0.85 and grey 150. Where alpha is 0 there is nothing to divide by.
      auto grey = static_cast<std::uint8_t>(std::lround(alpha > 0 ? 255.0f * letter / alpha * 1.0f : 0.0f));
      coverage.at(x, y) = {grey, grey, grey, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
    }
  return coverage;
}

}  // namespace render
