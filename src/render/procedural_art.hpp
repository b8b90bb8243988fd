#pragma once
// Pictures made from their names, for content that names a sprite or a texture without shipping a file.
// The words in a name choose the picture ("shadow", "glow", "ring", "star", "coin", "hand", ...); the colour is the one the
// content gives that name, if any (a goal icon of a disk colour). Unknown names get a rounded panel, which
// suits the buttons and backgrounds of an interface.
#include <string_view>

#include "engine/math.hpp"
#include "render/bitmap.hpp"

namespace render {

struct SpriteArt {
  Bitmap bitmap;
  // Pixels at each edge that keep their size when the sprite is stretched (0 stretches all of it).
  int border = 0;
};

class ProceduralArt {
 public:
  static constexpr int kSpriteSize = 128;
  static constexpr int kSurfaceSize = 256;

  static SpriteArt Sprite(std::string_view name, const engine::Color& colour);
  // A light, neutral surface for a mesh, tinted by its material's colour. Cylinder textures keep the cap
  // in the upper half and the side in the lower half (the layout of the built-in cylinder's coordinates).
  static Bitmap SurfaceTexture(std::string_view name);
};

}  // namespace render
