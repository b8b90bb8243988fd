/*
 * Packs pictures into one square bitmap, left to right on shelves, and tracks what the GPU copy
 * still lacks. Add finds a place, has Blit copy the picture with its border, and grows changed_ to
 * enclose the new area; TakeChangedArea hands that rectangle over and clears it. Space once taken
 * is not given back.
 */
#include "render/texture_atlas.hpp"

#include <algorithm>

namespace render {

TextureAtlas::TextureAtlas(int size) : size_(size), bitmap_(size, size) {
  Bitmap white(4, 4, {255, 255, 255, 255});
  // The block needs 4 + 2 * 2 = 8 pixels each way, so size must be at least 8 for this to hold a
  // value.
  AtlasRegion region = *Add(white);
  // Sample the middle of the white block only, so that no filtering reaches its edge.
  engine::Vec2 middle = (region.uvMin + region.uvMax) * 0.5f;
  white_ = {middle, middle, region.width, region.height};
}

std::optional<AtlasRegion> TextureAtlas::Add(const Bitmap& picture) {
  const int w = picture.width + 2 * kPadding, h = picture.height + 2 * kPadding;
  if (w > size_ || h > size_) return std::nullopt;
  // A full shelf is closed for good, and the next starts below its tallest picture.
  if (shelfX_ + w > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) return std::nullopt;
  const int x = shelfX_ + kPadding, y = shelfY_ + kPadding;
  Blit(picture, x, y);
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);

  PixelRect area{x - kPadding, y - kPadding, x + picture.width + kPadding, y + picture.height + kPadding};
  if (changed_)
    changed_ = PixelRect{std::min(changed_->x0, area.x0), std::min(changed_->y0, area.y0),
                         std::max(changed_->x1, area.x1), std::max(changed_->y1, area.y1)};
  else
    changed_ = area;
  const float s = static_cast<float>(size_);
  return AtlasRegion{{static_cast<float>(x) / s, static_cast<float>(y) / s},
                     {static_cast<float>(x + picture.width) / s, static_cast<float>(y + picture.height) / s},
                     picture.width,
                     picture.height};
}

void TextureAtlas::Blit(const Bitmap& picture, int x, int y) {
  // Each target pixel of the padded area takes the nearest pixel of the picture.
  for (int ty = -kPadding; ty < picture.height + kPadding; ++ty)
    for (int tx = -kPadding; tx < picture.width + kPadding; ++tx) {
      // For a picture 10 wide, tx runs from -2 to 11; -2 and -1 read column 0, and 10 and 11 read
      // column 9.
      int sx = std::clamp(tx, 0, picture.width - 1), sy = std::clamp(ty, 0, picture.height - 1);
      bitmap_.at(x + tx, y + ty) = picture.at(sx, sy);
    }
}

std::optional<PixelRect> TextureAtlas::TakeChangedArea() {
  std::optional<PixelRect> area = changed_;
  changed_.reset();
  return area;
}

}  // namespace render
