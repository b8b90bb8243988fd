/*
 * Turns queued platform events into one frame's touches and pointer, then finds what lies under
 * them and clicks buttons. BeginFrame first retires the last frame's state, then applies events in
 * order until one has to wait, and tests the interface against the resulting positions. The first
 * finger down feeds the same pointer functions as the mouse, so button clicks have a single path.
 * The appliers return false to leave an event, and all behind it, in the queue.
 */
#include "engine/input.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/app_settings.hpp"
#include "engine/engine.hpp"
#include "engine/interface/button.hpp"
#include "engine/interface/interface_raycaster.hpp"

namespace engine {

namespace {

bool Lifted(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }

bool IsRelease(PointerAction action) { return action == PointerAction::Up || action == PointerAction::Cancel; }

}  // namespace

Input& Input::Current() { return Engine::Current().input(); }

void Input::QueueTouch(int fingerId, PointerAction action, float x, float y) {
  queue_.push_back({true, fingerId, action, {x, y}});
}

void Input::QueuePointer(PointerAction action, float x, float y) { queue_.push_back({false, -1, action, {x, y}}); }

const Touch& Input::GetTouch(int index) const {
  assert(index >= 0 && index < touchCount() && "touch index out of range");
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::IsFingerOverInterface(int fingerId) const {
  return std::find(fingersOverInterface_.begin(), fingersOverInterface_.end(), fingerId) != fingersOverInterface_.end();
}

void Input::OnSceneUnloaded() { pressedButton_ = nullptr; }

void Input::BeginFrame(Scene* scene) {
  RetirePreviousFrame();
  backPressedThisFrame_ = std::exchange(backQueued_, false);
  scrollThisFrame_ = std::exchange(scrollQueued_, 0.0f);
  ApplyQueuedEvents();
  RefreshInterfaceHits(scene);
  DispatchButtonClick(scene);
}

void Input::RetirePreviousFrame() {
  // Lifted touches were kept for one frame so that game code could see them end; the rest fall
  // back to Stationary, from which MoveFinger can raise them to Moved.
  std::erase_if(touches_, Lifted);
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
  }
  pointerPressedThisFrame_ = false;
  pointerReleasedThisFrame_ = false;
  pointerCanceled_ = false;
}

void Input::ApplyQueuedEvents() {
  std::size_t applied = 0;
  while (applied < queue_.size()) {
    const QueuedEvent& event = queue_[applied];
    bool done = event.isTouch ? ApplyTouchEvent(event) : ApplyPointerEvent(event);
    // If Down and Up of finger 3 arrive together, Down is applied and Up refused because the touch
    // is still Began. Next frame the touch has become Stationary, and Up goes through.
    if (!done) break;
    ++applied;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::ApplyTouchEvent(const QueuedEvent& event) {
  if (IsIgnored(event.fingerId)) {
    // The release ends the ignoring, so the finger's next Down is treated as new. Until then its
    // events are used up without effect.
    if (IsRelease(event.action)) std::erase(ignoredFingers_, event.fingerId);
    return true;
  }
  Touch* touch = FindTouch(event.fingerId);
  switch (event.action) {
    case PointerAction::Down:
      if (!touch) return PressFinger(event.fingerId, event.position);
      // Lifted this frame: the new touch of that finger begins in the next one.
      if (Lifted(*touch)) return false;
      // A repeated Down of a finger already on the screen counts as a move, so a finger never has
      // two entries in touches_.
      MoveFinger(*touch, event.position);
      return true;
    case PointerAction::Move:
      if (touch && !Lifted(*touch)) MoveFinger(*touch, event.position);
      return true;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (!touch || Lifted(*touch)) return true;
      return LiftFinger(*touch, event.action, event.position);
  }
  return true;
}

bool Input::ApplyPointerEvent(const QueuedEvent& event) {
  switch (event.action) {
    case PointerAction::Down:
      if (pointerHeld_) {
        MovePointer(event.position);
        return true;
      }
      if (pointerReleasedThisFrame_) return false;
      PressPointer(event.position);
      return true;
    case PointerAction::Move:
      MovePointer(event.position);
      return true;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (!pointerHeld_) return true;
      // A press has to be visible for a frame before its release, as with touches.
      if (pointerPressedThisFrame_) return false;
      ReleasePointer(event.position, event.action == PointerAction::Cancel);
      return true;
  }
  return true;
}

bool Input::PressFinger(int fingerId, const Vec2& position) {
  // Touches that lifted this frame are still in the list but do not count here, so a new finger
  // can be first beside them.
  bool first = !AnyFingerDown();
  if (!first && !AppSettings::Current().MultiTouchEnabled()) {
    ignoredFingers_.push_back(fingerId);
    return true;
  }
  // The pointer this finger would drive was released this frame; it goes down again in the next one.
  if (first && pointerReleasedThisFrame_) return false;
  // Without a running engine there is no clock, and the touch is stamped 0.
  const double now = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
  touches_.push_back({fingerId, TouchPhase::Began, position, {0, 0}, position, now});
  if (first) {
    pointerFinger_ = fingerId;
    PressPointer(position);
  }
  return true;
}

void Input::MoveFinger(Touch& touch, const Vec2& position) {
  Vec2 step = position - touch.position;
  // Several moves in a frame add up: from x 10 to 14 and then 19 gives a delta of 9.
  touch.deltaPosition += step;
  touch.position = position;
  // A touch that moves in its first frame stays Began, though its delta still grows.
  if (touch.phase == TouchPhase::Stationary && step != Vec2(0, 0)) touch.phase = TouchPhase::Moved;
  if (touch.fingerId == pointerFinger_) MovePointer(position);
}

bool Input::LiftFinger(Touch& touch, PointerAction action, const Vec2& position) {
  // Every touch is seen down for at least one frame.
  if (touch.phase == TouchPhase::Began) return false;
  // Moves before the phase is set, so that the last stretch up to the release is in deltaPosition.
  MoveFinger(touch, position);
  bool canceled = action == PointerAction::Cancel;
  touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  if (touch.fingerId == pointerFinger_) {
    // Fingers still down do not take the pointer over. If 0 and 1 are down and 0 lifts, the
    // pointer stays released until a finger goes down with no other on the screen.
    pointerFinger_ = -1;
    ReleasePointer(position, canceled);
  }
  return true;
}

void Input::PressPointer(const Vec2& position) {
  MovePointer(position);
  pointerHeld_ = true;
  pointerPressedThisFrame_ = true;
}

void Input::MovePointer(const Vec2& position) {
  pointerPosition_ = position;
  pointerKnown_ = true;
}

void Input::ReleasePointer(const Vec2& position, bool canceled) {
  MovePointer(position);
  pointerHeld_ = false;
  pointerReleasedThisFrame_ = true;
  pointerCanceled_ = canceled;
}

void Input::RefreshInterfaceHits(const Scene* scene) {
  pointerOverInterface_ = false;
  fingersOverInterface_.clear();
  if (!scene) return;
  // Play asks only for a finger, or a pointer that is down or has just come up: a hovering pointer is
  // not tested, which keeps the test out of frames where nobody touches the screen.
  if (touches_.empty() && !pointerHeld_ && !pointerReleasedThisFrame_) return;
  pointerOverInterface_ = pointerKnown_ && InterfaceRaycaster::Topmost(*scene, pointerPosition_) != nullptr;
  for (const Touch& touch : touches_) {
    // The finger that drives the pointer stands where the pointer does: its answer is the pointer's.
    const bool over = pointerKnown_ && touch.position == pointerPosition_
                          ? pointerOverInterface_
                          : InterfaceRaycaster::Topmost(*scene, touch.position) != nullptr;
    if (over) fingersOverInterface_.push_back(touch.fingerId);
  }
}

void Input::DispatchButtonClick(const Scene* scene) {
  if (!scene) return;
  if (pointerReleasedThisFrame_) {
    // Forgotten before the handler runs, whatever the outcome. A click needs an uncancelled
    // release over the very button the press began on, still clickable: pressing one button and
    // sliding to another clicks neither. Handlers run here in the input phase, ahead of the step's
    // Start and Update.
    Button* pressed = std::exchange(pressedButton_, nullptr);
    if (!pointerCanceled_ && pressed && pressed->IsClickable() &&
        InterfaceRaycaster::ButtonAt(*scene, pointerPosition_) == pressed)
      pressed->onClick.Invoke();
  }
  if (pointerPressedThisFrame_) pressedButton_ = InterfaceRaycaster::ButtonAt(*scene, pointerPosition_);
}

// The pointer leads into touches_ and holds only until that list grows or shrinks; PressFinger
// adds to it only when no touch was found.
Touch* Input::FindTouch(int fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

bool Input::IsIgnored(int fingerId) const {
  return std::find(ignoredFingers_.begin(), ignoredFingers_.end(), fingerId) != ignoredFingers_.end();
}

bool Input::AnyFingerDown() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !Lifted(t); });
}

}  // namespace engine
