#pragma once
// Colour comparisons for pictures of a lit, anti-aliased scene, where exact pixel values mean nothing.
#include <cmath>

#include "engine/math.hpp"
#include "render/bitmap.hpp"

namespace render::testing_support {

inline engine::Vec3 Rgb(const Rgba8& p) { return engine::Vec3(p.r, p.g, p.b) / 255.0f; }
inline engine::Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }
inline float Luminance(const engine::Vec3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// How alike two colours are in hue and saturation, whatever the light does to their brightness: 1 for
// the same chroma direction.
inline float ChromaSimilarity(engine::Vec3 a, engine::Vec3 b) {
  a -= engine::Vec3(Luminance(a));
  b -= engine::Vec3(Luminance(b));
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-4f || lb < 1e-4f) return la < 1e-4f && lb < 1e-4f ? 1.0f : 0.0f;
  return glm::dot(a, b) / (la * lb);
}

}  // namespace render::testing_support
