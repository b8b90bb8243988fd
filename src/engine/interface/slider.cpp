/*
 * Each setter ends in RefreshFill, which turns the value's fraction of the range into the fill's
 * horizontal anchors.
 */
#include "engine/interface/slider.hpp"

#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  SetValue(value_);
}

void Slider::SetValue(float value) {
  value_ = mathf::Clamp(value, minValue_, maxValue_);
  RefreshFill();
}

float Slider::normalizedValue() const {
  if (maxValue_ <= minValue_) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetFillRect(RectTransform* fill) {
  fillRect_ = fill;
  RefreshFill();
}

void Slider::RefreshFill() {
  if (!fillRect_) return;
  // Value 15 in a range of 10 to 30 gives 0.25: a quarter of the parent's width, plus the fill's
  // own sizeDelta.x.
  fillRect_->anchorMin.x = 0.0f;
  fillRect_->anchorMax.x = normalizedValue();
}

}  // namespace engine
