/*
 * Lays short strings out with the fixture's font and checks the glyph quads that come back: their
 * place, line count, colours and texture coordinates. Lay turns a string into quads, and Ink and
 * LineCount reduce those to a rectangle of letters and a number of lines, so the tests need no
 * exact glyph metrics. Y grows upwards, so the top of a box is its max.y. The UTF-8 test at the
 * end uses no font and calls the decoder directly.
 */
#include "render/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/rich_text.hpp"
#include "font_fixture.hpp"

namespace render::testing_support {
namespace {

using engine::TextAlignment;
using engine::Vec2;

class TextLayoutTest : public FontTest {
 protected:
  static constexpr float kEm = 40.0f;
  // Must stay equal to the default box of Lay: the alignment test lays out in that default and
  // measures against this one.
  const engine::Rect kBox{{100, 100}, {500, 300}};

  std::vector<GlyphQuad> Lay(const std::string& text, TextAlignment alignment = TextAlignment::Center, bool wrap = true,
                             engine::Rect box = {{100, 100}, {500, 300}}) {
    TextStyle style;
    style.em = kEm;
    style.alignment = alignment;
    style.wrap = wrap;
    return TextLayout::Layout(*font, engine::RichText(text).runs(), style, box);
  }

  // The bounds of the letters, without the margin each glyph's distance field carries around it.
  engine::Rect Ink(const std::vector<GlyphQuad>& quads) const {
    // Starts inside out so that the first quad sets both corners. With no quads it stays inverted,
    // so the result means something only for text that produced glyphs.
    engine::Rect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const GlyphQuad& q : quads) {
      ink.min = glm::min(ink.min, q.min);
      ink.max = glm::max(ink.max, q.max);
    }
    // Padding over bake size gives the margin in ems, and kEm scales it to layout units, so this
    // holds only for quads laid out at kEm.
    float margin = static_cast<float>(Font::kFieldPadding) / Font::kBakeEm * kEm;
    return {ink.min + Vec2(margin), ink.max - Vec2(margin)};
  }

  // Lines of text: glyphs whose middles lie within half a line of each other.
  std::size_t LineCount(const std::vector<GlyphQuad>& quads) const {
    std::vector<float> middles;
    for (const GlyphQuad& q : quads) middles.push_back((q.min.y + q.max.y) * 0.5f);
    std::sort(middles.begin(), middles.end());
    std::size_t lines = middles.empty() ? 0 : 1;
    for (std::size_t i = 1; i < middles.size(); ++i) lines += middles[i] - middles[i - 1] > 0.5f * font->lineHeight() * kEm;
    return lines;
  }
};

struct AlignmentCase {
  TextAlignment alignment;
  int horizontal;  // -1 left, 0 centre, 1 right
  int vertical;    // -1 bottom, 0 middle, 1 top
};

TEST_F(TextLayoutTest, PlacesTheTextInTheBoxByItsAlignment) {
  const AlignmentCase cases[] = {
      {TextAlignment::TopLeft, -1, 1},   {TextAlignment::Top, 0, 1},       {TextAlignment::TopRight, 1, 1},
      {TextAlignment::Left, -1, 0},      {TextAlignment::Center, 0, 0},    {TextAlignment::Right, 1, 0},
      {TextAlignment::BottomLeft, -1, -1}, {TextAlignment::Bottom, 0, -1}, {TextAlignment::BottomRight, 1, -1},
  };
  const float near = 0.25f * kEm;
  for (const AlignmentCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    engine::Rect ink = Ink(Lay("Hello", c.alignment));
    // Text as wide as the box would touch both sides, and left, centre and right could not be told
    // apart.
    ASSERT_LT(ink.size().x, kBox.size().x);
    auto pick = [](int side, float low, float middle, float high) { return side < 0 ? low : side > 0 ? high : middle; };
    EXPECT_NEAR(pick(c.horizontal, ink.min.x, ink.center().x, ink.max.x),
                pick(c.horizontal, kBox.min.x, kBox.center().x, kBox.max.x), near);
    // A line's box reaches a little above the capitals and below the baseline.
    EXPECT_NEAR(pick(c.vertical, ink.min.y, ink.center().y, ink.max.y),
                pick(c.vertical, kBox.min.y + 0.25f * kEm, kBox.center().y, kBox.max.y - 0.25f * kEm), near);
    EXPECT_TRUE(ink.min.x >= kBox.min.x - near && ink.max.x <= kBox.max.x + near);
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToTheBoxWidthWhenAsked) {
  // Twenty-two letters and five spaces: the glyph count expected below holds only if spaces
  // produce no quad.
  const std::string text = "one two three four five six";
  const engine::Rect narrow{{0, 0}, {6 * kEm, 400}};
  std::vector<GlyphQuad> wrapped = Lay(text, TextAlignment::TopLeft, true, narrow);
  EXPECT_GE(LineCount(wrapped), 3u);
  EXPECT_LE(Ink(wrapped).max.x, narrow.max.x);
  // Every letter is still there, none on top of another.
  EXPECT_EQ(wrapped.size(), 22u);
  // Same text and box with wrapping off, which shows that the breaks above come from the flag.
  EXPECT_EQ(LineCount(Lay(text, TextAlignment::TopLeft, false, narrow)), 1u);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxStaysWholeOnItsLine) {
  std::vector<GlyphQuad> quads = Lay("unbreakable", TextAlignment::Left, true, {{0, 0}, {kEm, 100}});
  EXPECT_EQ(LineCount(quads), 1u);
  EXPECT_EQ(quads.size(), 11u);
}

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesOneLineHeightApart) {
  std::vector<GlyphQuad> quads = Lay("A\nA", TextAlignment::Center);
  ASSERT_EQ(quads.size(), 2u);
  // Quads come in text order, so the first belongs to the upper line. Using one letter twice makes
  // the difference in tops the line step, and equal widths centre at the same x.
  EXPECT_NEAR(quads[0].max.y - quads[1].max.y, font->lineHeight() * kEm, 0.5f);
  EXPECT_NEAR(quads[0].min.x, quads[1].min.x, 0.01f);
}

TEST_F(TextLayoutTest, ColoursEachGlyphByItsRunAndFadesTagsWithTheLabel) {
  TextStyle style;
  style.em = kEm;
  // The tag below gives no alpha, so the 0.5 expected on the red letters can come only from here.
  style.colour = {0, 0, 1, 0.5f};
  std::vector<GlyphQuad> quads =
      TextLayout::Layout(*font, engine::RichText("<color=#FF0000>ab</color>c").runs(), style, kBox);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].colour, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(quads[1].colour, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(quads[2].colour, (engine::Color{0, 0, 1, 0.5f}));
}

TEST_F(TextLayoutTest, ShowsCharactersTheFontLacksAsAQuestionMark) {
  std::vector<GlyphQuad> missing = Lay("\xEE\x80\x80");  // U+E000, private use
  std::vector<GlyphQuad> question = Lay("?");
  ASSERT_EQ(missing.size(), 1u);
  ASSERT_EQ(question.size(), 1u);
  // Equal texture coordinates mean both quads show the same glyph picture.
  EXPECT_EQ(missing[0].uvMin, question[0].uvMin);
}

TEST(Utf8Test, DecodesMultibyteCharactersAndReplacesBrokenOnes) {
  struct Case {
    std::string text;
    std::vector<char32_t> codepoints;
  };
  // Some literals are split because a hex escape would swallow a following a or b as another
  // digit. A cut-off sequence yields one replacement per byte, two for E2 82.
  const Case cases[] = {
      {"Az", {U'A', U'z'}},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'\u00E9', U'\u20AC', U'\U0001F600'}},
      {"a\xFF" "b", {U'a', U'\uFFFD', U'b'}},
      // A sequence cut short by the end of the text, and one broken by a plain character.
      {"a\xE2\x82", {U'a', U'\uFFFD', U'\uFFFD'}},
      {"\xE2" "ab", {U'\uFFFD', U'a', U'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.text;
}

}  // namespace
}  // namespace render::testing_support
