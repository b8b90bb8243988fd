#pragma once
// Touch and pointer state for a frame. The platform (the window, an input script, a test) queues raw events
// whenever it likes; BeginFrame, the frame's input phase, turns them into the state that game code reads for
// the whole frame. Positions are screen pixels with the origin at the bottom-left corner.
//
// A touch is reported Began in the frame its finger goes down, then Moved or Stationary, and Ended or
// Canceled once, in the frame it lifts; the frame after, it is gone. A finger that goes down and up between
// two frames is still seen: Began in one frame, Ended in the next (events that would squeeze two changes
// of the same finger or button into one frame wait for the next frame, and so does everything queued
// after them, so the order of events is kept).
//
// The pointer is the primary button of a mouse, or, as on a phone, the first finger: a finger that goes
// down while no other is down drives the pointer until it lifts.
//
// With multi-touch off (AppSettings, which the game switches at start) only one finger is followed: one
// that goes down while another is down is ignored until it lifts.
#include <vector>

#include "engine/math.hpp"

namespace engine {

class Button;
class Scene;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the platform reports of a finger or of the pointer's primary button.
enum class PointerAction { Down, Move, Up, Cancel };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  // Movement since the previous frame.
  Vec2 deltaPosition{0, 0};
  // Where the finger went down, and when (Time::unscaledTime of that frame).
  Vec2 startPosition{0, 0};
  double beganAt = 0.0;
};

class Input {
 public:
  // The input of the running engine.
  static Input& Current();

  // Platform side.
  void QueueTouch(int fingerId, PointerAction action, float x, float y);
  void QueuePointer(PointerAction action, float x, float y);
  void BeginFrame(Scene* scene);
  // The platform's back key (Esc in the window): seen in the next frame.
  void QueueBack() { backQueued_ = true; }
  bool backPressedThisFrame() const { return backPressedThisFrame_; }
  // The wheel (or a touchpad's two-finger scroll), in notches, positive away from the user: summed
  // between frames and seen in the next one.
  void QueueScroll(float notches) { scrollQueued_ += notches; }
  float scrollThisFrame() const { return scrollThisFrame_; }
  // A press that began on the old scene's interface must not click anything once it is gone.
  void OnSceneUnloaded();

  // Touches of this frame, in the order their fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  Vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerPressedThisFrame() const { return pointerPressedThisFrame_; }
  bool pointerHeld() const { return pointerHeld_; }
  // True for a cancelled press too; only a release clicks a button.
  bool pointerReleasedThisFrame() const { return pointerReleasedThisFrame_; }

  // Whether the pointer, or the touch of a finger, is over a raycast target of the interface this frame.
  // Before the pointer has ever moved it is over nothing, and a pointer that only hovers (no finger down,
  // no button held or just let go) is over nothing too.
  bool IsPointerOverInterface() const { return pointerOverInterface_; }
  bool IsFingerOverInterface(int fingerId) const;

 private:
  struct QueuedEvent {
    bool isTouch;
    int fingerId;
    PointerAction action;
    Vec2 position;
  };

  bool backQueued_ = false;
  bool backPressedThisFrame_ = false;
  float scrollQueued_ = 0.0f;
  float scrollThisFrame_ = 0.0f;

  void RetirePreviousFrame();
  void ApplyQueuedEvents();
  // False when the event belongs to a later frame.
  bool ApplyTouchEvent(const QueuedEvent& event);
  bool ApplyPointerEvent(const QueuedEvent& event);
  bool PressFinger(int fingerId, const Vec2& position);
  void MoveFinger(Touch& touch, const Vec2& position);
  bool LiftFinger(Touch& touch, PointerAction action, const Vec2& position);
  void PressPointer(const Vec2& position);
  void MovePointer(const Vec2& position);
  void ReleasePointer(const Vec2& position, bool canceled);
  void RefreshInterfaceHits(const Scene* scene);
  void DispatchButtonClick(const Scene* scene);
  Touch* FindTouch(int fingerId);
  bool IsIgnored(int fingerId) const;
  bool AnyFingerDown() const;

  std::vector<QueuedEvent> queue_;
  std::vector<Touch> touches_;
  std::vector<int> ignoredFingers_;
  std::vector<int> fingersOverInterface_;
  // The finger that drives the pointer, or -1.
  int pointerFinger_ = -1;

  Vec2 pointerPosition_{0, 0};
  bool pointerKnown_ = false;
  bool pointerHeld_ = false;
  bool pointerPressedThisFrame_ = false;
  bool pointerReleasedThisFrame_ = false;
  bool pointerCanceled_ = false;
  bool pointerOverInterface_ = false;
  // The button the held press began on; its memory lives as long as its scene.
  Button* pressedButton_ = nullptr;
};

}  // namespace engine
