/*
 * Fills small atlases with pictures and checks the regions handed back, the pixels around them and
 * the reported changes. PixelsOf turns a region's texture coordinates back into whole pixels, with
 * x1 and y1 just past the picture, so sizes and gaps can be compared exactly.
 */
#include "render/texture_atlas.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

struct Area {
  int x0, y0, x1, y1;
};

Area PixelsOf(const AtlasRegion& r, int size) {
  // Rounds because the product may land just under a whole number, which a plain cast would cut to
  // one pixel less.
  auto px = [size](float uv) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); };
  return {px(r.uvMin.x), px(r.uvMin.y), px(r.uvMax.x), px(r.uvMax.y)};
}

TEST(TextureAtlasTest, PacksPicturesApartUntilItIsFull) {
  TextureAtlas atlas(128);
  std::vector<Area> areas;
  int added = 0;
  // Pictures of mixed sizes until one no longer fits.
  for (int i = 0; i < 100; ++i) {
    // Widths run from 10 to 32 and heights from 8 to 24; picture 4 is 15 by 11. A hundred of them
    // cover about twice the atlas's 16,384 pixels, so the loop must end on a refusal.
    int w = 10 + (i * 7) % 23, h = 8 + (i * 5) % 17;
    std::optional<AtlasRegion> region = atlas.Add(Bitmap(w, h, {static_cast<std::uint8_t>(i), 0, 0, 255}));
    if (!region) break;
    ++added;
    Area a = PixelsOf(*region, 128);
    EXPECT_EQ(a.x1 - a.x0, w);
    EXPECT_EQ(a.y1 - a.y0, h);
    for (const Area& b : areas)
      // Padding keeps a gap between neighbours.
      ASSERT_TRUE(a.x1 + TextureAtlas::kPadding <= b.x0 || b.x1 + TextureAtlas::kPadding <= a.x0 ||
                  a.y1 + TextureAtlas::kPadding <= b.y0 || b.y1 + TextureAtlas::kPadding <= a.y0);
    areas.push_back(a);
  }
  EXPECT_GT(added, 5);
  EXPECT_LT(added, 100);
}

TEST(TextureAtlasTest, RepeatsEdgesIntoThePaddingAndReportsWhatChanged) {
  TextureAtlas atlas(64);
  // Discards any change reported from construction, so the area taken later comes from Add alone.
  atlas.TakeChangedArea();
  Bitmap picture(2, 2, {10, 20, 30, 255});
  picture.at(1, 1) = {200, 0, 0, 255};
  AtlasRegion region = *atlas.Add(picture);
  Area a = PixelsOf(region, 64);
  EXPECT_EQ(atlas.bitmap().at(a.x0 - 1, a.y0 - 1), (Rgba8{10, 20, 30, 255}));
  // x1 is already the first padding pixel, so this reads the second one out, diagonally from the
  // red corner.
  EXPECT_EQ(atlas.bitmap().at(a.x1 + 1, a.y1 + 1), (Rgba8{200, 0, 0, 255}));
  std::optional<PixelRect> changed = atlas.TakeChangedArea();
  ASSERT_TRUE(changed);
  EXPECT_LE(changed->x0, a.x0 - TextureAtlas::kPadding);
  EXPECT_GE(changed->x1, a.x1 + TextureAtlas::kPadding);
  EXPECT_FALSE(atlas.TakeChangedArea());
}

TEST(TextureAtlasTest, APictureLargerThanTheAtlasIsRefused) {
  TextureAtlas atlas(64);
  EXPECT_FALSE(atlas.Add(Bitmap(64, 8)));
}

}  // namespace
}  // namespace render
