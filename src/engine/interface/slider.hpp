#pragma once
// A bar showing a value between a minimum and a maximum. Its fill rectangle, if it has one, is stretched
// from the left edge to the value's fraction of the bar.
#include "engine/component.hpp"

namespace engine {

class RectTransform;

class Slider : public Component {
 public:
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // The value is clamped into the new range.
  void SetRange(float minValue, float maxValue);

  float value() const { return value_; }
  void SetValue(float value);
  // Where the value lies between the minimum (0) and the maximum (1); 0 for an empty range.
  float normalizedValue() const;

  RectTransform* fillRect() const { return fillRect_; }
  void SetFillRect(RectTransform* fill);

 private:
  void RefreshFill();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  RectTransform* fillRect_ = nullptr;
};

}  // namespace engine
