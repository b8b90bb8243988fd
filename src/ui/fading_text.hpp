#pragma once
// A button's label that slides by changeAmount while it fades in from colorStartAlpha to opaque, each
// time its node is enabled (or when asked); disabling it puts it back where and as it started.
#include "engine/component.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class FadingText : public engine::Component {
 public:
  // The authored values; they are read when the component is created, which may also start a slide.
  struct Settings {
    engine::Vec2 changeAmount{0.0f, 0.0f};
    float seconds = 1.0f;
    float colorStartAlpha = 0.5f;
    bool startOnEnable = true;
  };
  FadingText() = default;
  explicit FadingText(const Settings& settings)
      : changeAmount(settings.changeAmount),
        seconds(settings.seconds),
        colorStartAlpha(settings.colorStartAlpha),
        startOnEnable(settings.startOnEnable) {}

  bool isAnimationRunning = false;
  engine::Vec2 changeAmount{0.0f, 0.0f};
  float seconds = 1.0f;
  float colorStartAlpha = 0.5f;
  engine::TextLabel* text = nullptr;
  engine::Vec2 startPos{0.0f, 0.0f};
  engine::RectTransform* rectTransform = nullptr;
  bool startOnEnable = true;
  engine::Color startCol{1, 1, 1, 1};
  engine::Color endCol{1, 1, 1, 1};

  void StartButtonAnimation();
  void StopButtonAnimation();

 protected:
  // Needs the label and the rectangle on its node already.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ButtonAnimation();
  engine::Routine MovePosition(engine::Vec2 end, float duration);
  void Place(const engine::Vec2& position, const engine::Color& colour);
};

}  // namespace tenstack
