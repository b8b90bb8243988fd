// PNG files: screenshots written and content pictures read back pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "render/png_file.hpp"
#include "render/procedural_art.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"

namespace render {
namespace {

// Gives a test a folder of its own, named after the test, so that the files of one test are
// neither read nor counted by another. The sprites folder inside is where a content picture is
// looked for.
class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             (std::string("tenstack_pictures_") += ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "sprites");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(PictureFilesTest, APngWrittenIsReadBackUnchanged) {
  // The six pixels all differ: red runs from 0 in steps of 40 up to 200 and blue from 255 down to
  // 250, so swapped rows, columns or channels would show in the comparison.
  Bitmap picture(3, 2);
  for (int i = 0; i < 6; ++i)
    picture.pixels[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 40), 7, static_cast<std::uint8_t>(255 - i), 255};
  const engine::Status written = WritePng(folder / "shot.png", picture);
  ASSERT_TRUE(written) << written.error();
  std::optional<Bitmap> back = LoadPng(folder / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, picture.pixels);
  // A temporary file left behind would make the count 3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "the picture and the sprites, nothing beside";
}

// A picture that cannot be written whole says why, and leaves no file cut short, nor its temporary one.
TEST_F(PictureFilesTest, APngThatCannotBeWrittenWholeSaysWhy) {
  const Bitmap picture(64, 64, {9, 8, 7, 255});
  const engine::Status missing = WritePng(folder / "missing" / "shot.png", picture);
  EXPECT_EQ(missing.error(), "cannot write " + (folder / "missing" / "shot.png").string() + " (No such file or directory)");
  // /dev/full is a Linux device that can be opened but fails writes for want of space, so this
  // reaches an error that the missing folder above cannot.
  EXPECT_EQ(WritePng("/dev/full", picture).error(), "cannot write /dev/full (No space left on device)");
  std::filesystem::create_directories(folder / "shut");
  std::filesystem::permissions(folder / "shut", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root passes permission checks whatever the mode bits say, so a refused write can be tested
  // only when access refuses this user too.
  const bool rootWritesAnyway = ::access((folder / "shut").c_str(), W_OK) == 0;
  if (!rootWritesAnyway) {
    EXPECT_NE(WritePng(folder / "shut" / "shot.png", picture).error().find("(Permission denied)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "shut"));
  }
  // Write permission comes back so that TearDown can empty and delete the folder.
  std::filesystem::permissions(folder / "shut", std::filesystem::perms::owner_all);
}

TEST_F(PictureFilesTest, ASpriteOfTheContentIsPreferredToOneMadeFromItsName) {
  // The size tells where a sprite came from: shadow has a file and is 5 wide, glow has none and
  // gets the width of made art.
  ASSERT_TRUE(WritePng(folder / "sprites" / "shadow.png", Bitmap(5, 3, {1, 2, 3, 255})));
  TextureAtlas atlas(256);
  SpriteLibrary sprites(atlas, nullptr, folder, nullptr);
  EXPECT_EQ(sprites.Get("shadow").region.width, 5);
  EXPECT_EQ(sprites.Get("glow").region.width, ProceduralArt::kSpriteSize);
  // Equal addresses mean that the second request returns the entry kept from the first.
  EXPECT_EQ(&sprites.Get("shadow"), &sprites.Get("shadow"));
}

TEST(ProceduralArtTest, AGoalIconTakesItsNamesColourAndAnUnknownNameIsAStretchablePanel) {
  SpriteArt icon = ProceduralArt::Sprite("goal_red", {0.9f, 0.1f, 0.1f, 1});
  const Rgba8& middle = icon.bitmap.at(icon.bitmap.width / 2, icon.bitmap.height / 2 + 10);
  // The tint has nine times as much red as green, so a factor of two leaves room for shading.
  EXPECT_GT(middle.r, 2 * middle.g);
  EXPECT_EQ(middle.a, 255);
  EXPECT_EQ(icon.border, 0);
  SpriteArt panel = ProceduralArt::Sprite("header_background", {1, 1, 1, 1});
  EXPECT_GT(panel.border, 0);
  EXPECT_EQ(panel.bitmap.at(0, 0).a, 0);
}

TEST(ProceduralArtTest, EarnedAndUnearnedStarsCoinsAndControlIconsHaveTheirOwnPictures) {
  // The tint is the same white for the pictures below, so what differs between them comes from the
  // name.
  const engine::Color white{1, 1, 1, 1};
  // Red less blue at a point of the picture: gold is well above zero, slate below.
  auto warmth = [&white](const char* name, int dx) {
    SpriteArt art = ProceduralArt::Sprite(name, white);
    const Rgba8& pixel = art.bitmap.at(art.bitmap.width / 2 + dx, art.bitmap.height / 2 + 8);
    return static_cast<int>(pixel.r) - static_cast<int>(pixel.b);
  };
  EXPECT_GT(warmth("star_yellow", 0), 100);
  EXPECT_LT(warmth("star_blue", 0), -40);
  // Off the stamp in the coin's middle.
  EXPECT_GT(warmth("coin", 32), 100);
  // A retry control's name holds "star" but is not drawn as one; none of these stretch like a panel.
  EXPECT_NE(ProceduralArt::Sprite("icon_restart", white).bitmap.pixels, ProceduralArt::Sprite("star", white).bitmap.pixels);
  for (const char* name : {"icon_retry", "hand", "bulb", "coin", "star_yellow"})
    EXPECT_EQ(ProceduralArt::Sprite(name, white).border, 0) << name;
}

}  // namespace
}  // namespace render
