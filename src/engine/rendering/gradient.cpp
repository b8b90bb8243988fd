/*
 * Samples colour and alpha as two independent key tracks through one shared routine, then joins
 * them into a colour. SetKeys sorts both tracks, and Sample relies on that order to stop at the
 * first key at or after t.
 */
#include "engine/rendering/gradient.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so keys with equal times stay in the order given: the first ends the blend before that
  // time, the last starts the one after.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Keys are sorted by time; valueOf reads the blended quantity (a colour's channels, an alpha) of a key.
template <typename Key, typename Value, typename ValueOf>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value whenEmpty, ValueOf valueOf) {
  if (keys.empty()) return whenEmpty;
  if (t <= keys.front().time) return valueOf(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& next = keys[i];
    if (t > next.time) continue;
    if (mode == GradientMode::Fixed) return valueOf(next);
    const Key& previous = keys[i - 1];
    float span = next.time - previous.time;
    // Here t lies after previous and no later than next: with times 0.2 and 0.6, t = 0.3 gives 0.1
    // / 0.4 = 0.25, a quarter of the way.
    float fraction = span > 0.0f ? (t - previous.time) / span : 1.0f;
    return valueOf(previous) + (valueOf(next) - valueOf(previous)) * fraction;
  }
  return valueOf(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Constant(const Color& color) {
  // The alpha needs a key of its own, because Evaluate ignores the alpha inside a colour key.
  return Gradient({{color, 0.0f}}, {{color.a, 0.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float t) const {
  t = mathf::Clamp01(t);
  Vec3 rgb = Sample(colorKeys_, t, mode, Vec3(1, 1, 1),
                    [](const GradientColorKey& key) { return Vec3(key.color.r, key.color.g, key.color.b); });
  float alpha = Sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
  return {rgb.x, rgb.y, rgb.z, alpha};
}

}  // namespace engine
