#pragma once
// A curve through keyframes, evaluated by time: between two keys a cubic Hermite segment shaped by the
// first key's out-tangent and the second key's in-tangent (value per unit of time); before the first key
// and after the last the curve holds their values. Panel animations play one from 0 to 1.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // The keys are kept in time order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends: a smooth start and a smooth stop.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
