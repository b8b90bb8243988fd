/*
 * Converts between world space and screen pixels and builds the matrices for drawing. Both point
 * conversions go through view space and scale by the half extents at unit depth, which makes them
 * inverses of each other at any depth but zero. Pose and screen size are read on each call, so
 * nothing here needs refreshing when either changes.
 */
#include "engine/camera.hpp"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/node.hpp"
#include "engine/screen.hpp"

namespace engine {

void Camera::Awake() { main = this; }

void Camera::OnDestroy() {
  // A newer camera may have taken main since; only its current holder clears it.
  if (main == this) main = nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec2 Camera::HalfExtentsAtUnitDepth() const {
  // At 60 degrees the half height is tan(30°), about 0.577.
  float halfHeight = std::tan(fieldOfView * mathf::Deg2Rad * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Mat4 Camera::ViewMatrix() const {
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), node()->position()) * glm::mat4_cast(node()->rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 view = glm::inverse(node()->rotation()) * (world - node()->position());
  Vec2 half = HalfExtentsAtUnitDepth();
  // Normalised device coordinates, -1 to 1 across the screen.
  float ndcX = view.x / (view.z * half.x);
  // The depth must not be zero; behind the camera it is negative and x and y come out mirrored, so
  // callers need the sign of z.
  float ndcY = view.y / (view.z * half.y);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenWithDepth) const {
  Vec2 half = HalfExtentsAtUnitDepth();
  // With a width of 800, x = 600 gives 0.5, halfway from the centre to the right edge.
  float ndcX = screenWithDepth.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  float ndcY = screenWithDepth.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  float depth = screenWithDepth.z;
  Vec3 view{ndcX * half.x * depth, ndcY * half.y * depth, depth};
  return node()->position() + node()->rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec3 origin = node()->position();
  // Any positive depth gives the same direction; zero would give the origin itself and nothing to
  // normalise.
  Vec3 throughUnitDepth = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {origin, glm::normalize(throughUnitDepth - origin)};
}

}  // namespace engine
