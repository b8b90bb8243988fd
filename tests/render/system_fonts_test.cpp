// The desktop's fonts through fontconfig: DejaVu Sans Bold first where it is installed, and only faces
// that hold every character asked for.
#include "render/system_fonts.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace render {
namespace {

const std::filesystem::path kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

TEST(SystemFontsTest, OfferDejaVuSansBoldFirst) {
  if (!std::filesystem::exists(kDejaVuSansBold)) GTEST_SKIP() << kDejaVuSansBold << " is not installed";
  const std::vector<std::string> files = SystemFontFiles(U"Moves 0123456789");
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(std::filesystem::canonical(files.front()), std::filesystem::canonical(kDejaVuSansBold));
  EXPECT_LE(files.size(), 3u);
}

TEST(SystemFontsTest, OfferNoFaceThatLacksACharacter) {
  // A character of the last private-use plane, which no text font holds.
  EXPECT_TRUE(SystemFontFiles(U"Moves \U0010FFFD").empty());
}

}  // namespace
}  // namespace render
