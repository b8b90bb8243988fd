#include "play/interaction_controller.hpp"

#include <cmath>
#include <utility>

#include "board/grid_manager.hpp"
#include "core/feedback.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/level_controller.hpp"
#include "play/level_manager.hpp"
#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/time.hpp"
#include "play/cell_outline.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/tutorial_manager.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
// The snap is over once the cell is this close to its lane position.
constexpr float kSnapTolerance = 0.01f;
// Per second, as a lerp factor: the snap is much quicker than the drag.
constexpr float kSnapSpeed = 30.0f;
// The lane marker floats this far above the entry cell.
constexpr float kMarkerLift = 0.05f;
// During the first onboarding step a release away from the one lane it takes goes back here.
constexpr float kOnboardingRestX = 0.0f;

// The border puts the current cell exactly at the outermost lanes (cell size 1); other lane counts keep
// the authored border.
bool BorderForLaneCount(int lanes, float& border) {
  if (lanes < 3 || lanes > 7) return false;
  border = 0.5f * static_cast<float>(lanes - 1);
  return true;
}
}  // namespace

void InteractionController::Start() {
  const LevelManager* levels = engine::Required(LevelManager::instance, "LevelManager");
  const Level* level = levels ? levels->CurrentGridLevel : nullptr;
  if (level != nullptr) {
    const int lanes = level->levelData.gridRow;
    hasEvenLaneCount_ = lanes % 2 == 0;
    if (hasEvenLaneCount_) extraSlideDistance = 0.5f;
    BorderForLaneCount(lanes, borderValue);
  }
  measuresDepth_ = distanceCamToStack <= 0.0f;
  if (measuresDepth_) MeasureDepth();
}

void InteractionController::MeasureDepth() {
  distanceCamToStack = DepthOfCurrentCellPlace();
  if (const engine::Camera* camera = engine::Camera::main) depthMeasuredFrom_ = camera->node()->position();
}

float InteractionController::DepthOfCurrentCellPlace() const {
  const engine::Camera* camera = engine::Camera::main;  // optional: a scene may have no camera
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  if (camera == nullptr || turns == nullptr || board == nullptr || board->StackContainer == nullptr)
    return distanceCamToStack;
  const engine::Vec3 place = board->StackContainer->TransformPoint(turns->targetPos);
  const engine::Node* eye = camera->node();
  return glm::dot(place - eye->position(), eye->forward());
}

bool InteractionController::InputBlocked() const {
  const LevelController* game = engine::Required(LevelController::instance, "LevelController");
  if (game && game->currentGameState == GameStates::Finish) return true;
  if (engine::Input::Current().IsPointerOverInterface()) return true;
  return isMousedUp || !IsCenterObjectInitialized || !IsGridInitialized;
}

void InteractionController::Update() {
  const engine::Input& input = engine::Input::Current();
  const bool blocked = InputBlocked();
  const bool opens = wasBlocked_ && !blocked;
  wasBlocked_ = blocked;
  if (blocked) {
    NoteEarlyTouch(input);
    return;
  }
  if (input.touchCount() == 0) {
    earlyTouch_.reset();
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  if (opens && !isDragging && TakesHeldTouch(input, touch)) {
    OnTouchBegan(touch.fingerId);
    return;
  }
  earlyTouch_.reset();
  if (touch.phase == engine::TouchPhase::Began) {
    OnTouchBegan(touch.fingerId);
  } else if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
    // A resting finger is caught up with too, so the cell never stops short of where the finger stopped.
    OnTouchMoved(touch.phase == engine::TouchPhase::Moved);
  } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
    OnTouchLifted();
  }
}

void InteractionController::NoteEarlyTouch(const engine::Input& input) {
  if (input.touchCount() == 0) {
    earlyTouch_.reset();
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began) {
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) earlyTouch_.reset();
    return;
  }
  earlyTouch_.reset();
  if (input.IsFingerOverInterface(touch.fingerId)) {
    // Only the panel that keeps the board covered while the level opens lets the touch through.
    CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
    if (canvas == nullptr || !canvas->TouchOnOpening(touch.position)) return;
  }
  if (TouchesDrawnCell(touch.position)) earlyTouch_ = EarlyTouch{touch.fingerId, touch.beganAt};
}

bool InteractionController::TouchesDrawnCell(const engine::Vec2& screen) const {
  const MultiObjectController* cell = DrawnCell();
  const std::optional<engine::Rect> outline = cell ? DrawnOutline(*cell) : std::nullopt;
  return outline && TouchArea(*outline).Contains(screen);
}

bool InteractionController::TakesHeldTouch(const engine::Input& input, const engine::Touch& touch) {
  const std::optional<EarlyTouch> early = std::exchange(earlyTouch_, std::nullopt);
  if (!early || early->fingerId != touch.fingerId) return false;
  if (touch.phase != engine::TouchPhase::Moved && touch.phase != engine::TouchPhase::Stationary) return false;
  if (input.IsFingerOverInterface(touch.fingerId)) return false;
  return engine::Time::unscaledTime() - early->beganAt <= kHeldTouchSeconds + 1e-6;
}

const MultiObjectController* InteractionController::DrawnCell() const {
  const LevelController* game = LevelController::instance;
  if (game != nullptr && game->currentGameState == GameStates::Finish) return nullptr;
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  if (turns == nullptr) return nullptr;
  if (turns->cellBeingMade != nullptr) return turns->cellBeingMade;
  // During a throw the current cell is the one being thrown.
  if (isMousedUp || !IsCenterObjectInitialized) return nullptr;
  return turns->CurrentMultiObjectController;
}

MultiObjectController* InteractionController::CurrentCell() const {
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  return turns ? turns->CurrentMultiObjectController : nullptr;
}

void InteractionController::OnTouchBegan(int fingerId) {
  if (engine::Input::Current().IsFingerOverInterface(fingerId)) return;
  MultiObjectController* cell = CurrentCell();
  if (cell == nullptr) return;
  StopStackPosition();
  engine::Node* node = cell->transform();
  stackStartPos = node->position();
  cell->OnGetMouseButtonDown();
  isDragging = true;
  isDown = true;
  dragLaneBand_ = LaneBandOf(stackStartPos.x);
  feedback::Play(Cue::Touch);
  // The cell settles on its lane at once, before the finger has moved at all.
  StartStackPosition(node, false);
}

void InteractionController::OnTouchMoved(bool moved) {
  MultiObjectController* cell = CurrentCell();
  if (!isDragging || cell == nullptr) return;
  // Before the finger first moves the cell settles on its lane, as for a tap.
  if (isDown && !moved) return;
  if (isDown) {
    StopStackPosition();
    isDown = false;
  }
  SetStackPosition(cell->transform());
  cell->OnGetMouseButton();
  const int band = LaneBandOf(cell->transform()->position().x);
  if (band != dragLaneBand_) feedback::Play(Cue::LaneTick);
  dragLaneBand_ = band;
}

int InteractionController::LaneBandOf(float x) const {
  // Lanes stand at whole x for an odd count and at halves for an even one; the bands end half-way between.
  return static_cast<int>(std::floor(hasEvenLaneCount_ ? x : x + 0.5f));
}

void InteractionController::OnTouchLifted() {
  MultiObjectController* cell = CurrentCell();
  if (!isDragging || cell == nullptr) return;
  // Input stays shut until the turn controller has made the next current cell (or the onboarding refuses).
  isMousedUp = true;
  if (waveObject && waveObject->activeSelf()) waveObject->SetActive(false);
  // A drag throws into the lane under the finger, wherever the following cell has got to; a tap into the
  // lane the cell settled on.
  aimAtFinger_ = !isDown;
  if (aimAtFinger_) ReadFinger();
  StartStackPosition(cell->transform(), true);
  aimAtFinger_ = false;
  isDragging = false;
  feedback::Play(Cue::Release);
}

void InteractionController::ReadFinger() {
  if (const engine::Camera* camera = engine::Camera::main) {
    // The screen changed shape and the board was framed again: the current cell's place lies at another depth.
    if (measuresDepth_ && camera->node()->position() != depthMeasuredFrom_) MeasureDepth();
    const engine::Vec2 finger = engine::Input::Current().pointerPosition();
    endPoint = camera->ScreenToWorldPoint({finger.x, finger.y, distanceCamToStack});
  }
}

float InteractionController::FingerX() const { return engine::mathf::Clamp(endPoint.x, -borderValue, borderValue); }

void InteractionController::SetStackPosition(engine::Node* stackTransform) {
  ReadFinger();
  engine::Vec3 position = stackTransform->position();
  const float t = engine::mathf::Clamp01(horizontalSpeed * engine::Time::deltaTime());
  position.x = engine::mathf::Clamp(position.x + (endPoint.x - position.x) * t, -borderValue, borderValue);
  stackTransform->SetPosition(position);
  stackStartPos = position;
  if (waveObject) {
    if (!waveObject->activeSelf()) waveObject->SetActive(true);
    waveObject->SetPosition(MarkerAbove(SnappedX(FingerX())));
  }
}

float InteractionController::SnappedX(float x) {
  const float rounded = engine::mathf::RoundToEven(x);
  if (hasEvenLaneCount_) extraSlideDistance = x < rounded ? -0.5f : 0.5f;
  return rounded + extraSlideDistance;
}

engine::Vec3 InteractionController::GetNearestObjectPosition(engine::Node* stackTransform) {
  return MarkerAbove(SnappedX(stackTransform->position().x));
}

engine::Vec3 InteractionController::MarkerAbove(float aim) const {
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  const MultiObjectController* entry = turns ? turns->GetClosestMultiObject(aim) : nullptr;
  if (entry == nullptr) return endPoint;
  return entry->transform()->position() + engine::Vec3{0.0f, kMarkerLift, 0.0f};
}

void InteractionController::StartStackPosition(engine::Node* stackTransform, bool isUp) {
  StopStackPosition();
  setStackPosition = StartRoutine(ISetStackPosition(stackTransform, isUp));
}

void InteractionController::StopStackPosition() {
  if (setStackPosition == engine::RoutineHandle{}) return;
  StopRoutine(setStackPosition);
  setStackPosition = {};
}

void InteractionController::EndFirstOnboardingStep() {
  if (TutorialManager::instance) TutorialManager::instance->StopHandAnimation();  // optional: the hand
  if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController"))
    canvas->CloseOnboardingPanel();
}

engine::Routine InteractionController::ISetStackPosition(engine::Node* stackTransform, bool isUp) {
  const engine::Vec3 start = stackTransform->position();
  engine::Vec3 target{SnappedX(aimAtFinger_ ? FingerX() : start.x), start.y, start.z};
  // Read at the release: the onboarding stores the key only once its panel has closed.
  const bool onboardingDone = !onboarding::FirstStepRuns();
  bool completesOnboarding = false;
  if (isUp && !onboardingDone) {
    if (target.x == onboarding::kFirstThrowLaneX) {
      completesOnboarding = true;
      EndFirstOnboardingStep();
    } else {
      target.x = kOnboardingRestX;
    }
  }

  while (engine::mathf::Distance(stackTransform->position(), target) > kSnapTolerance) {
    const engine::Vec3 next = engine::mathf::Lerp(stackTransform->position(), target, kSnapSpeed * engine::Time::deltaTime());
    stackTransform->SetPosition(next);
    if (next.x >= -borderValue && next.x <= borderValue) stackStartPos = next;
    co_await engine::NextFrame{};
  }
  stackTransform->SetPosition(target);
  if (!isUp) co_return;

  StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  UIController* goals = engine::Required(UIController::instance, "UIController");
  if (!turns || !goals) co_return;
  MultiObjectController* cell = turns->CurrentMultiObjectController;
  if (!turns->isCurrentObjectBooster() && (onboardingDone || completesOnboarding)) {
    goals->MovesCount(goals->MovesCount() - 1);
    turns->StartRoutine(turns->StartActionByFindRowIndex(stackStartPos.x));
  } else {
    // Refused by the onboarding: no move is spent, and the player is shown again where to throw.
    isDragging = false;
    isMousedUp = false;
    if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController"))
      canvas->OnboardingLaneRefused();
  }
  if (cell) cell->OnGetMouseButtonUp();
}

}  // namespace tenstack
