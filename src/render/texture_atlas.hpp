#pragma once
// One large picture that holds every sprite and glyph, so that the sprites, particles, labels and the
// whole interface of a frame draw from one texture, in as few draws as their order allows. Pictures are
// packed on shelves as they are first needed; their edges are repeated outward so that filtering never
// picks up a neighbour.
#include <optional>

#include "engine/math.hpp"
#include "render/bitmap.hpp"

namespace render {

struct AtlasRegion {
  // Texture coordinates of the picture's corners, v = 0 at its top row.
  engine::Vec2 uvMin{0, 0};
  engine::Vec2 uvMax{0, 0};
  int width = 0;
  int height = 0;
};

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class TextureAtlas {
 public:
  static constexpr int kPadding = 2;

  explicit TextureAtlas(int size = 2048);

  // Copies a picture in; nothing when it does not fit any more.
  std::optional<AtlasRegion> Add(const Bitmap& picture);
  // A small opaque white area: untextured quads draw with it, so they join the same draws.
  const AtlasRegion& white() const { return white_; }

  int size() const { return size_; }
  const Bitmap& bitmap() const { return bitmap_; }
  // The area changed since the last call, for the upload; nothing when nothing changed.
  std::optional<PixelRect> TakeChangedArea();

 private:
  void Blit(const Bitmap& picture, int x, int y);

  int size_;
  Bitmap bitmap_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::optional<PixelRect> changed_;
  AtlasRegion white_;
};

}  // namespace render
