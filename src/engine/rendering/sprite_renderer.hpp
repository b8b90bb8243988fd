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
  // On, the picture is drawn in front of whatever stands between it and the camera (a marker that must be
  // seen at once), where it would show if nothing did.
  bool inFront = false;
};

}  // namespace engine
