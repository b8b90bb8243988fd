#pragma once
// A colour that changes along 0 to 1: colour keys give red, green and blue, alpha keys give alpha, each
// blended between its neighbouring keys (or held from key to key in fixed mode). Before the first key and
// after the last, that key's value holds. Without keys a gradient is opaque white.
#include <vector>

#include "engine/math.hpp"

namespace engine {

struct GradientColorKey {
  // Its alpha is not used; alpha comes from the alpha keys.
  Color color;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode {
  Blend,
  // Each key's value holds from the key before it up to its own time.
  Fixed,
};

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);
  static Gradient Constant(const Color& color);

  // Keys may come in any order; they are kept sorted by time.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // t is clamped to 0..1.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
