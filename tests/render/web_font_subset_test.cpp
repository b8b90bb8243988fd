// The page's font: the system font cut down at build time (cmake/web_font.cmake). Every character the
// game can show is drawn as the whole font draws it, with the same advances and kerning; a character
// outside the set is the question mark; and the file stays small enough for the page's download.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/font.hpp"
#include "render/texture_atlas.hpp"

namespace render {
namespace {

struct LoadedFont {
  TextureAtlas atlas{2048};
  std::unique_ptr<Font> font;
  explicit LoadedFont(const std::string& path) {
    engine::Result<Font::Loaded> loaded = Font::Load({path}, atlas);
    if (loaded) font = std::move(loaded->font);
  }
};

class WebFontSubsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(TENSTACK_SYSTEM_FONT)) GTEST_SKIP() << "no system font";
    ASSERT_TRUE(subset.font) << TENSTACK_WEB_FONT << " does not load";
    ASSERT_TRUE(whole.font);
  }

  LoadedFont whole{TENSTACK_SYSTEM_FONT};
  LoadedFont subset{TENSTACK_WEB_FONT};
};

// Characters from every range of the set: all of printable ASCII, and a spread over the rest.
std::vector<char32_t> SampleOfTheSet() {
  std::vector<char32_t> sample;
  for (char32_t c = 0x20; c <= 0x7E; ++c) sample.push_back(c);
  for (char32_t c = 0xA0; c <= 0x17F; c += 5) sample.push_back(c);
  for (char32_t c = 0x400; c <= 0x4FF; c += 7) sample.push_back(c);
  // The game's own signs: quotes and the ellipsis, the per mille, euro and rouble, numero, arrows, minus,
  // stars, the replacement character.
  for (char32_t c : {U'\u2019', U'\u201C', U'\u2026', U'\u2030', U'\u20AC', U'\u20BD', U'\u2116', U'\u2190',
                     U'\u2193', U'\u2212', U'\u2605', U'\uFFFD'})
    sample.push_back(c);
  return sample;
}

TEST_F(WebFontSubsetTest, DrawsTheSetsCharactersAsTheWholeFont) {
  for (char32_t c : SampleOfTheSet()) {
    const Glyph& a = whole.font->GetGlyph(c);
    const Glyph& b = subset.font->GetGlyph(c);
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_FLOAT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.offset, b.offset);
  }
  EXPECT_FLOAT_EQ(whole.font->ascent(), subset.font->ascent());
  EXPECT_FLOAT_EQ(whole.font->lineHeight(), subset.font->lineHeight());
}

TEST_F(WebFontSubsetTest, KeepsTheKerningOfTheWholeFont) {
  const std::u32string letters = U"AVTWYLFPoaer.,0147ДЛУ";
  int kerned = 0;
  for (char32_t left : letters)
    for (char32_t right : letters) {
      const float expected = whole.font->Kerning(left, right);
      EXPECT_FLOAT_EQ(subset.font->Kerning(left, right), expected) << static_cast<unsigned>(left) << " "
                                                                    << static_cast<unsigned>(right);
      if (expected != 0.0f) ++kerned;
    }
  EXPECT_GT(kerned, 10) << "the pairs chosen must include kerned ones";
}

TEST_F(WebFontSubsetTest, ShowsACharacterOutsideTheSetAsTheQuestionMark) {
  // Greek capital alpha: in the whole font, not in the set.
  const Glyph& alpha = subset.font->GetGlyph(U'\u0391');
  const Glyph& question = subset.font->GetGlyph(U'?');
  EXPECT_EQ(alpha.size, question.size);
  EXPECT_FLOAT_EQ(alpha.advance, question.advance);
  EXPECT_NE(whole.font->GetGlyph(U'\u0391').size, whole.font->GetGlyph(U'?').size);
}

TEST_F(WebFontSubsetTest, IsAFractionOfTheWholeFont) {
  const auto subsetBytes = std::filesystem::file_size(TENSTACK_WEB_FONT);
  EXPECT_LT(subsetBytes, 100u * 1024u);
  EXPECT_LT(subsetBytes * 8, std::filesystem::file_size(TENSTACK_SYSTEM_FONT));
}

}  // namespace
}  // namespace render
