// The header of the canvas controller: set up and animated in when the scene starts, after which the game
// panel opens for touches.
#include <string>

#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/graphic.hpp"
#include "engine/interface/interface_raycaster.hpp"
#include "engine/tween.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/onboarding_steps.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack {

namespace {
// Both header tweens use this delay and duration, so changing either shifts the opening twice
// over.
constexpr float kHeaderDelay = 0.5f;
constexpr float kHeaderDuration = 1.0f;
constexpr int kGamePanelSortingOrder = 0;
constexpr float kGamePanelPlaneDistance = 15.8f;
// The currency's fly-to point lies as deep as this point lies from the camera.
const engine::Vec3 kCurrencyDepthPoint{0.0f, 0.0f, 90.0f};
}  // namespace

void CanvasController::Start() {
  SetUpHeader();
  // On the very first run this seeds the purse.
  Currency(Currency());
  // ShowWin subtracts this to get the earnings, so it has to be taken before play can change the
  // purse.
  lastLevelCurreny = Currency();
  AnimateHeaderIn();
}

// Each part is shown or hidden by its flag, so a scene can keep a widget authored but unused. The
// number is the shown one, which in a replay is the replayed level's.
void CanvasController::SetUpHeader() {
  ActivateObject(currencyObj, hasCurrency);
  if (levelInfo != nullptr) {
    if (hasLevelInfo) levelInfo->SetText("Level " + std::to_string(ShownLevelNumber()));
    ActivateObject(levelInfo->node(), hasLevelInfo);
  }
  ActivateObject(levelSlider, hasLevelSlider);
}

// Two tweens in a row, a scale and then a slide, each 0.5 s of delay and 1 s of motion: the game
// panel opens after about 3 s. Without a header it opens at once, as nothing else would lift the
// blocking panel.
void CanvasController::AnimateHeaderIn() {
  if (header == nullptr) {
    OpenGamePanel();
    return;
  }
  engine::Node* headerNode = header->node();
  engine::Tweens::Scale(headerNode, {1.0f, 1.0f, 1.0f}, kHeaderDuration)
      .SetDelay(kHeaderDelay)
      .SetEase(engine::Ease::InOutQuart)
      .OnComplete([this, headerNode] {
        engine::Tweens::TweenVec2(headerNode, &header->anchoredPosition, kHeaderRestPosition, kHeaderDuration)
            .SetDelay(kHeaderDelay)
            .SetEase(engine::Ease::InOutQuart)
            .OnComplete([this] { OpenGamePanel(); });
      });
}

// Only a touch whose topmost graphic is the blocking panel cuts the opening short; one on a
// control drawn above it is left to that control. Once the panel is gone this returns false.
bool CanvasController::TouchOnOpening(const engine::Vec2& screen) {
  if (blockingPanel == nullptr || !blockingPanel->activeSelf() || node()->scene() == nullptr) return false;
  const engine::Graphic* hit = engine::InterfaceRaycaster::Topmost(*node()->scene(), screen);
  if (hit == nullptr || hit->node() != blockingPanel) return false;
  FinishHeaderIn();
  return true;
}

void CanvasController::FinishHeaderIn() {
  if (header != nullptr) {
    // Completing the scale starts the slide, whose completion opens the game panel.
    constexpr int kHeaderTweens = 2;
    // The slide does not exist until the scale's completion creates it, so a single round could
    // miss it; the second round catches it. Both the node and the position are named because the
    // slide is started with both.
    for (int i = 0; i < kHeaderTweens; ++i) {
      engine::Tweens::KillTweensOf(header->node(), true);
      engine::Tweens::KillTweensOf(&header->anchoredPosition, true);
    }
  }
  // When the slide's completion has already opened the game panel, the blocking panel is inactive
  // and this does nothing, which keeps the onboarding from being opened twice. It still opens the
  // panel when no tween did.
  if (blockingPanel != nullptr && blockingPanel->activeSelf()) OpenGamePanel();
}

void CanvasController::OpenGamePanel() {
  SendCanvasToBack();
  // Comes before the onboarding check, so the board is freed for players who get no first step
  // too.
  ActivateObject(blockingPanel, false);
  if (!onboarding::FirstStepRuns()) return;
  if (TutorialManager::instance != nullptr) TutorialManager::instance->StartHandAnimation();  // optional: the hand
  OpenOnboardingPanel(OnboardingType::TUTORIAL1, 0.0f);
}

void CanvasController::SendCanvasToBack() {
  if (auto* canvas = node()->GetComponent<engine::Canvas>()) {
    // Undoes the sorting order of 100 that BringCanvasToFront sets for the finish panels.
    canvas->sortingOrder = kGamePanelSortingOrder;
    canvas->planeDistance = kGamePanelPlaneDistance;
  }
}

void CanvasController::SetColorUIObjects(const engine::Color& uiColor, const engine::Color& backgroundColor) {
  for (engine::Image* background : {restartBG, currencyBG, reachBG})
    if (background) background->color = uiColor;
  if (engine::Camera::main) engine::Camera::main->backgroundColor = backgroundColor;
}

// Gives the origin when there is no main camera or no amount label, so callers get a point in
// every case.
engine::Vec3 CanvasController::GetGoalUIPosition() const {
  engine::Camera* camera = engine::Camera::main;
  engine::RectTransform* amount = currencyText != nullptr ? currencyText->rectTransform() : nullptr;
  if (camera == nullptr || amount == nullptr) return {0.0f, 0.0f, 0.0f};
  const engine::Vec2 screen = amount->ScreenPosition();
  // This is the straight distance, not the difference in z: a camera at (0, 0, -10) gives 100, one
  // at (30, 0, 50) gives 50.
  const float depth = engine::mathf::Distance(camera->node()->position(), kCurrencyDepthPoint);
  return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

}  // namespace tenstack
