#pragma once
// The perspective camera. Its pose is its node's world position and rotation; it looks along the node's
// forward axis (+z in a left-handed world: x right, y up, z away from the viewer). Screen points are in
// pixels with the origin at the bottom-left corner; their z is the distance in front of the camera along
// its view direction, in world units.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  // Unit length.
  Vec3 direction{0, 0, 1};
};

class Camera : public Component {
 public:
  // The camera the game draws with and converts touches through: the last one created, until destroyed.
  static inline thread_local Camera* main = nullptr;

  // Vertical field of view, in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // Width divided by height of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // World to view space, where the camera sits at the origin and looks along +z.
  Mat4 ViewMatrix() const;
  // View space to clip space, depth mapped to -1 at the near plane and +1 at the far plane.
  Mat4 ProjectionMatrix() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screenWithDepth) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Half extents of the view at a distance of one unit in front of the camera.
  Vec2 HalfExtentsAtUnitDepth() const;
};

}  // namespace engine
