#pragma once
// Tweens: timed animations of a node's transform or of a value, advanced in the frame loop's tween phase.
//
//   co_await Tweens::Move(disk, goal, 0.5f).SetEase(Ease::InFlash);
//   Tweens::Scale(header, {1, 1, 1}, 1.0f).SetDelay(0.5f).OnComplete([this] { ShowPanel(); });
//
// Timing. A tween counts the frame times of the tween phases it lives through, so one made before the tween
// phase of a frame already advances in that frame, and one made during the phase (in a completion callback
// or a routine it resumes) advances from the next frame on. Its delay runs once, before the first loop. When
// the delay is over the tween reads its start value from its target (the node's position, scale, ...), so a
// tween that waits behind another starts from where the other left off; `Float` takes its start as an
// argument instead. Each loop plays the easing curve over `duration`; a yoyo loop plays it backwards every
// second loop. In the frame the last loop ends the target gets its end value exactly (the start value after
// an even number of yoyo loops), then the completion callback fires, once, then the routines awaiting the
// tween resume, in the order they began to wait. Loops: a count, or a negative count for endless loops.
//
// Ending early. `Kill()` stops a tween where it is, without its callback; a routine awaiting it is not
// resumed and stays suspended until it is itself stopped. `Kill(true)` puts the tween on its end value and
// completes it as if its last loop had ended, which is the only way an endless tween completes. A tween whose
// node has been destroyed is killed at its next step, and every tween of a scene is killed when the scene
// unloads, both without callbacks. Whether the node is active does not matter: a tween on a node that goes
// back to its pool (inactive) runs on to its end. Awaiting a tween that is no longer running (completed or
// killed) does not suspend.
//
// Handles are an index and a generation: copying one costs nothing, and a handle whose tween is gone does
// nothing at all, even once another tween has taken the slot. Options are chained on the handle right after
// the tween is made; a delay set once the delay is over has no effect.
//
// Sequences play tweens on one timeline: `Append` starts a tween when everything added before has ended,
// `Join` starts it together with the tween added last, `Insert` at a given time. A sequence owns what it
// holds: the tweens inside it are killed and completed with it, their delay and loops are fixed when they are
// added (endless loops play once), and each fires its own completion callback the first time the sequence
// passes its end. A sequence's own easing applies to its whole timeline and is linear unless set. When a
// yoyo or restarting sequence goes back over a tween, the tween returns to its start values.
//
// Curves (the game relies on their ends, not on their exact shape):
//   OutQuad (the Default) 1 - (1 - t)^2;  InQuad t^2;  InOutQuart 8t^4, then 1 - 8(1 - t)^4 past the middle;
//   InFlash  t^2 * (1 - sin^2(2 pi t) / 2): an ease-in that flickers, slowing twice and stepping back once
//            (for t from about 0.59 to 0.71); it is half the plain t^2 at t = 1/4 and 3/4 and equal to it at
//            the middle and at the end.
//   Jump     the straight line from start to end, plus power * sin(pi u) in height, u running 0 to 1 within
//            each of the jumps; the tween's easing paces the whole path, so the arc's shape does not depend
//            on it.
//   Rotation the shortest arc between the two orientations, at constant angular speed (slerp).
//
// Storage. Tween records live in fixed chunks and are reused, and every list the tween phase walks keeps its
// capacity, so a steady scene's tweens cost no heap allocation per frame; only a callback too large for
// std::function's inline buffer allocates, once, when it is given.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.hpp"
#include "engine/slot_table.hpp"
#include "engine/routine.hpp"

namespace engine {

class Node;
class Scene;
class TweenManager;
struct TweenRecord;
enum class TweenKind : std::uint8_t;

enum class Ease { Linear, InQuad, OutQuad, InOutQuart, InFlash, Default = OutQuad };
enum class LoopType { Restart, Yoyo };

// The value of an easing curve at t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

class TweenHandle {
 public:
  TweenHandle() = default;

  // Running or waiting out its delay; a tween inside a sequence stays active as long as its sequence.
  bool IsActive() const;
  void Kill(bool complete = false) const;

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  TweenHandle OnComplete(std::function<void()> callback) const;
  // What Tweens::KillTweensOf finds the tween by: its node, or the value it writes, unless set here.
  TweenHandle SetTarget(const void* target) const;

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  explicit TweenHandle(SlotHandle slot) : slot_(slot) {}

 private:
  friend class TweenManager;
  SlotHandle slot_;
};

class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  Sequence Append(TweenHandle tween) const;
  Sequence Join(TweenHandle tween) const;
  Sequence Insert(float atSeconds, TweenHandle tween) const;

 private:
  friend struct Tweens;
  explicit Sequence(TweenHandle handle) : TweenHandle(handle) {}
};

struct TweenAwaiter {
  TweenHandle tween;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
inline TweenAwaiter operator co_await(TweenHandle tween) noexcept { return {tween}; }

// The ways to make a tween. Each starts at once and belongs to the running engine's tween manager.
struct Tweens {
  // World position.
  static TweenHandle Move(Node* node, const Vec3& to, float duration);
  // Local y; x and z are left to whatever else moves the node.
  static TweenHandle MoveLocalY(Node* node, float to, float duration);
  // World position in `jumps` arcs, each `power` high.
  static TweenHandle Jump(Node* node, const Vec3& to, float power, int jumps, float duration);
  static TweenHandle Scale(Node* node, const Vec3& to, float duration);
  // World rotation.
  static TweenHandle Rotate(Node* node, const Quat& to, float duration);
  static TweenHandle RotateEuler(Node* node, const Vec3& toDegrees, float duration);
  // A value that lives as long as `owner` (a field of one of its components): anchored positions, alphas.
  static TweenHandle TweenFloat(Node* owner, float* target, float to, float duration);
  static TweenHandle TweenVec2(Node* owner, Vec2* target, const Vec2& to, float duration);
  static TweenHandle TweenVec3(Node* owner, Vec3* target, const Vec3& to, float duration);
  // The alpha of a colour, found again by the colour.
  static TweenHandle Fade(Node* owner, Color* color, float alpha, float duration);
  // A value handed to `setter` every step; it lives as long as the scene that was active when it was made.
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
  static Sequence NewSequence();
  // Kills the running tweens with that target (see SetTarget), oldest first; returns how many.
  static int KillTweensOf(const void* target, bool complete = false);
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The frame loop's tween phase.
  void Advance(float dt);
  // Kills, without callbacks, every tween that belongs to the scene.
  void KillAllIn(Scene* scene);

 private:
  friend class TweenHandle;
  friend class Sequence;
  friend struct Tweens;
  friend struct TweenAwaiter;
  class BusyScope;
  enum class Placement { Append, Join, Insert };
  struct WaitSlot {
    RoutineScheduler* scheduler;
    detail::RoutineWakeToken token;
    std::uint32_t next;
  };
  // What a completion runs once the tween is out of the way.
  struct Completion {
    std::function<void()> callback;
    std::uint32_t waitHead;
  };

  TweenRecord* Lookup(TweenHandle handle) const;
  TweenRecord& At(std::uint32_t index) const;
  TweenHandle HandleOf(const TweenRecord& record) const;
  TweenRecord& Allocate(TweenKind kind, Node* owner, const void* target, float duration);

  void Kill(TweenHandle handle, bool complete);
  int KillTweensOf(const void* target, bool complete);
  void AddToSequence(TweenHandle sequence, TweenHandle tween, Placement placement, float at);
  bool IsDone(TweenHandle handle) const;
  void Await(TweenHandle handle, detail::RoutineRecord* routine);

  void Step(TweenRecord& record, float dt);
  bool OwnerGone(const TweenRecord& record) const;
  // Plays the tween at a time since it was made; true once its last loop has ended.
  bool Evaluate(TweenRecord& record, double time);
  void EvaluateChildren(TweenRecord& sequence, double time);
  void EvaluateChild(TweenRecord& child, double time);
  void CaptureStart(TweenRecord& record);
  void ApplyProgress(TweenRecord& record, float eased);
  void ApplyFinal(TweenRecord& record);
  void ApplyExact(TweenRecord& record, bool atEnd);
  void Write(TweenRecord& record, const Vec3& value);

  void FinishNow(TweenRecord& record);
  void Complete(TweenRecord& record);
  Completion TakeCompletion(TweenRecord& record);
  void Run(Completion completion);
  // Ends a tween and what it holds for good: its handles stop working and no callback runs.
  void Discard(TweenRecord& record);
  // Returns the record to the free list, or as soon as the user code running on it returns.
  void Release(TweenRecord& record);
  void FreeWaits(std::uint32_t head);

  SlotTable<TweenRecord> records_;
  // Top-level tweens in creation order, the order the tween phase steps them in.
  std::vector<SlotHandle> active_;
  // Some entry of active_ no longer names a top-level tween, so the list needs compacting.
  bool listHasEnded_ = false;
  std::vector<WaitSlot> waitSlots_;
  std::vector<std::uint32_t> freeWaitSlots_;
  TweenManager* previous_ = nullptr;
};

}  // namespace engine
