/*
 * Moves a label and blends its colour in one routine, so position and alpha share the same
 * progress. Awake records the resting position and both colours, which the routine and the reset
 * reuse. Stopping ends the routine and writes the recorded start back through Place.
 */
#include "ui/fading_text.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"

namespace tenstack {

namespace {
engine::Color Blend(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}
}  // namespace

void FadingText::Awake() {
  rectTransform = node()->GetComponent<engine::RectTransform>();
  text = node()->GetComponent<engine::TextLabel>();
  if (rectTransform != nullptr) startPos = rectTransform->anchoredPosition;
  if (text != nullptr) {
    const engine::Color colour = text->color;
    startCol = {colour.r, colour.g, colour.b, colorStartAlpha};
    endCol = {colour.r, colour.g, colour.b, 1.0f};
    text->color = startCol;
  }
}

void FadingText::OnEnable() {
  if (startOnEnable) StartButtonAnimation();
}

void FadingText::OnDisable() { StopButtonAnimation(); }

void FadingText::StartButtonAnimation() {
  isAnimationRunning = true;
  StartRoutine(ButtonAnimation());
}

void FadingText::StopButtonAnimation() {
  // The flag stays true after a slide has run to its end, so a later stop still puts the label
  // back. Without that the next slide would begin at its own end position and not move.
  if (!isAnimationRunning) return;
  isAnimationRunning = false;
  StopAllRoutines();
  Place(startPos, startCol);
}

engine::Routine FadingText::ButtonAnimation() { co_await MovePosition(startPos + changeAmount, seconds); }

engine::Routine FadingText::MovePosition(engine::Vec2 end, float duration) {
  float elapsed = 0.0f;
  const engine::Vec2 start = rectTransform != nullptr ? rectTransform->anchoredPosition : startPos;
  while (elapsed < duration) {
    const float t = engine::mathf::Clamp01(elapsed / duration);
    Place(start + (end - start) * t, Blend(startCol, endCol, t));
    elapsed += engine::Time::deltaTime();
    co_await engine::EndOfFrame{};
  }
  // The loop stops short of t = 1, so the exact end is written here. With a duration of 0 the loop
  // is skipped and the label goes straight to the end.
  Place(end, endCol);
}

void FadingText::Place(const engine::Vec2& position, const engine::Color& colour) {
  if (rectTransform != nullptr) rectTransform->anchoredPosition = position;
  if (text != nullptr) text->color = colour;
}

}  // namespace tenstack
