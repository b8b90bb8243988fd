#pragma once
// A flat picture in the world, in the node's x-y plane, size in world units before the node's scale.
// Its colour tints the picture on top of the material's.
#include <string>

#include "engine/math.hpp"
#include "engine/rendering/renderer.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(ComponentKind::SpriteRenderer) {}
  std::string sprite;
  Vec2 size{1, 1};
  Color color{1, 1, 1, 1};
  // Off, the picture shows over the meshes in front of it (a marker that must be seen at once); other flat
  // things still cover it by their distance.
  bool hiddenByMeshes = true;
};

}  // namespace engine
