/*
 * Writes a count on a label and, from kWarningCount upwards, shows a pulsing mark whose active
 * flag also records that its fade is running.
 */
#include "effects/circle_handler.hpp"

#include <string>

#include "engine/node.hpp"
#include "engine/tween.hpp"

namespace tenstack {

namespace {
constexpr float kWarningFadeSeconds = 1.0f;
}  // namespace

void CircleHandler::CircleObjectCount(int value) {
  circleObjectCount = value;
  std::string text = std::to_string(value);
  text += "/15";
  circleText->SetText(std::move(text));
  if (value < kWarningCount) {
    StopWarning();
  } else {
    StartWarning();
  }
}

void CircleHandler::StartWarning() {
  engine::Node* mark = exclamationText->node();
  // A running warning keeps its rhythm when the count rises further.
  if (mark->activeSelf()) return;
  // Starts transparent, so the fade has the full way to 1 to go.
  exclamationText->color.a = 0.0f;
  mark->SetActive(true);
  engine::Tweens::Fade(mark, &exclamationText->color, 1.0f, kWarningFadeSeconds)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::Linear);
}

void CircleHandler::StopWarning() {
  engine::Node* mark = exclamationText->node();
  if (!mark->activeSelf()) return;
  // Names the same colour address the fade was given, which is how the tween is found.
  engine::Tweens::KillTweensOf(&exclamationText->color);
  mark->SetActive(false);
}

}  // namespace tenstack
