#pragma once
// Finds the interface elements under a screen point, the way touches reach them: raycast targets of
// active, enabled graphics on enabled canvases, the one drawn on top first. Drawing order: overlay
// canvases over the others, then higher sorting orders, then later in the hierarchy (children over their
// parents, later siblings over earlier ones).
#include <vector>

#include "engine/math.hpp"

namespace engine {

class Button;
class Graphic;
class Scene;

class InterfaceRaycaster {
 public:
  static std::vector<Graphic*> RaycastAll(const Scene& scene, const Vec2& screen);
  static Graphic* Topmost(const Scene& scene, const Vec2& screen);
  // The button a press here reaches: the nearest active, enabled one at or above the topmost target.
  static Button* ButtonAt(const Scene& scene, const Vec2& screen);
};

}  // namespace engine
