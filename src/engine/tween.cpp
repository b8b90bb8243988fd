/*
 * Changes node transforms, plain values or setter arguments over time, alone or arranged on a
 * sequence's timeline. The factories take a record from the thread's current manager and return a
 * handle, whose methods look the record up again and leave things alone once it has ended. Advance
 * steps the top-level records: Step adds the frame's time, Evaluate turns it into progress, and
 * the Apply functions write the result or, for a sequence, evaluate its children. A top-level
 * tween that reaches its end is discarded before its callback runs and its waiting routines wake.
 * A manager must exist on the thread before a factory is called.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"

namespace engine {

enum class TweenKind : std::uint8_t {
  Position,
  LocalY,
  Jump,
  LocalScale,
  Rotation,
  FloatTarget,
  Vec2Target,
  Vec3Target,
  FloatSetter,
  Sequence,
};

namespace {
// Accumulated frame times carry rounding; a tween that ends within this much of a frame's time ends there.
constexpr double kTimeTolerance = 1e-6;
thread_local TweenManager* gCurrent = nullptr;

// For the factories and sequence building, which cannot work without a manager. Most handle
// methods test gCurrent themselves instead, because a handle may outlive the manager.
TweenManager& Manager() {
  assert(gCurrent && "tweens need a running engine");
  return *gCurrent;
}

Scene* ActiveScene() { return Engine::HasCurrent() ? Engine::Current().activeScene() : nullptr; }

// glm::slerp(from, to, t) in two halves, the same operations in the same order: what depends on the ends
// alone (the end on the near side, the angle and its sine, or whether the ends are so close that it blends
// them straight) once, when the tween reads its start, and the rest at every step.
void ArcBetween(const Quat& from, const Quat& to, Quat& end, bool& isShort, float& angle, float& sine) {
  // A quaternion and its negative are the same rotation, so a negative dot product means the other
  // sign is nearer. With a dot product of -0.8 the end becomes -to, the cosine 0.8 and the sine
  // 0.6.
  end = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {
    end = -to;
    cosTheta = -cosTheta;
  }
  // Near a cosine of 1 the sine is almost zero and AlongArc would divide by it. The angle and sine
  // are then left as they were, since the straight blend does not read them.
  isShort = cosTheta > 1.0f - glm::epsilon<float>();
  if (isShort) return;
  angle = std::acos(cosTheta);
  sine = std::sin(angle);
}

Quat AlongArc(const Quat& from, const Quat& end, bool isShort, float angle, float sine, float t) {
  if (isShort)
    return Quat(glm::mix(from.w, end.w, t), glm::mix(from.x, end.x, t), glm::mix(from.y, end.y, t),
                glm::mix(from.z, end.z, t));
  return (std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * end) / sine;
}

// The fraction of the current hop, mapped onto half a sine wave. With 2 jumps, eased 0.25 gives
// along 0.5 and height 1, the top of the first hop; eased 0.5 gives along 1, fraction 0 and height
// 0, the landing between hops.
float JumpHeight(float eased, int jumps) {
  float along = eased * static_cast<float>(jumps);
  return std::sin(mathf::Pi * (along - std::floor(along)));
}
}  // namespace

// The whole state of one tween, kept in a pool and reused. Discard raises the generation, which is
// how code holding an older one can tell that the tween has ended even if the slot serves another.
struct TweenRecord {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool inUse = false;
  // User code is running on this record (a setter, or a sequence's children): it is released afterwards.
  int busy = 0;
  // Set when Release is called while busy is above zero; the last BusyScope to close then does the
  // release.
  bool releasePending = false;

  TweenKind kind = TweenKind::Position;
  // Null for setter tweens and sequences, which therefore have no destroyed node of their own to
  // check for.
  Node* owner = nullptr;
  Scene* scene = nullptr;
  // Compared by address in KillTweensOf and not written through; the writes go to owner or value.
  const void* target = nullptr;
  // Where a value tween writes: a float, a Vec2 or a Vec3, by kind.
  void* value = nullptr;
  // Single values use the x component.
  Vec3 from{0, 0, 0};
  // A LocalY tween keeps its height in x as well, and Write puts it back into y.
  Vec3 to{0, 0, 0};
  Quat fromRotation{1, 0, 0, 0};
  Quat toRotation{1, 0, 0, 0};
  // The arc between them, worked out once when the start is read (see ArcBetween).
  Quat arcEnd{1, 0, 0, 0};
  bool arcIsShort = false;
  float arcAngle = 0.0f;
  float arcSine = 1.0f;
  float jumpPower = 0.0f;
  int jumpCount = 1;
  std::function<void(float)> setter;
  std::function<void()> onComplete;

  // For a sequence, the length of its timeline.
  double duration = 0.0;
  float delay = 0.0f;
  // At least 1, or -1 for endless.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Default;
  // Seconds since the tween was made, delay included. It stays 0 for a tween inside a sequence,
  // which is played from the sequence's time instead.
  double elapsed = 0.0;
  bool started = false;
  // Being put on its end value by Kill(true); a setter that kills it again then does nothing.
  bool finishing = false;
  // A tween inside a sequence that has passed its end once.
  bool completed = false;

  std::uint32_t parent = kNoSlot;
  // Seconds from the beginning of the sequence's timeline, not counting the sequence's own delay.
  double startInParent = 0.0;
  // Inside a sequence: the time it was last played at, so that it is left alone while it rests at either end.
  double lastTime = -1.0;
  std::vector<std::uint32_t> children;
  double lastChildStart = 0.0;

  // A linked list through waitSlots_, in the order the routines began to wait.
  std::uint32_t waitHead = kNoSlot;
  std::uint32_t waitTail = kNoSlot;

  // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5. The result
  // has no meaning for endless loops, so After tests loops first and AddToSequence sets them to 1
  // before asking.
  double TotalLength() const { return delay + duration * loops; }
  bool Before(double time) const { return time < delay; }
  bool After(double time) const { return loops > 0 && time + kTimeTolerance >= TotalLength(); }
};

// Holds off the release of a record while user code may run on it. Scopes can nest on one record,
// and the count lets the outermost one do the release.
class TweenManager::BusyScope {
 public:
  BusyScope(TweenManager& manager, TweenRecord& record) : manager_(manager), record_(record) {
    ++record_.busy;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() {
    if (--record_.busy == 0 && record_.releasePending) manager_.Release(record_);
  }

 private:
  TweenManager& manager_;
  TweenRecord& record_;
};

// ---- Easing ---------------------------------------------------------------------------------------------

namespace {
// The curves, for the tween phase to have them inline.
inline float EaseCurve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    // Both halves meet at t = 0.5, where each gives 8 * 0.0625 = 0.5.
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 8.0f * u * u * u * u;
    }
    // Follows t * t but dips to half of it twice, at t = 0.25 and t = 0.75: at 0.25 the flicker is
    // 1 and the result is 0.0625 * 0.5 = 0.03125. It still ends on 1.
    case Ease::InFlash: {
      float flicker = std::sin(2.0f * mathf::Pi * t);
      return t * t * (1.0f - 0.5f * flicker * flicker);
    }
  }
  return t;
}
}  // namespace

float EaseValue(Ease ease, float t) { return EaseCurve(ease, t); }

// ---- Handles --------------------------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return gCurrent && gCurrent->Lookup(*this); }

void TweenHandle::Kill(bool complete) const {
  if (gCurrent) gCurrent->Kill(*this, complete);
}

// The ease is read at every step, so a change on a running tween shows at its next step and may
// make the value jump.
TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenRecord* record = gCurrent ? gCurrent->Lookup(*this) : nullptr) record->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  TweenRecord* record = gCurrent ? gCurrent->Lookup(*this) : nullptr;
  if (!record) return *this;
  if (record->parent != kNoSlot) {
    Log::Write("The delay of a tween inside a sequence is fixed when it is added.");
    return *this;
  }
  // Once the start value has been read the delay is over and a new one is ignored. Before that it
  // still counts from the tween's creation: changed from 1 to 2 after 0.4 seconds, it leaves 1.6
  // to wait.
  if (!record->started) record->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  TweenRecord* record = gCurrent ? gCurrent->Lookup(*this) : nullptr;
  if (!record) return *this;
  if (record->parent != kNoSlot) {
    Log::Write("The loops of a tween inside a sequence are fixed when it is added.");
    return *this;
  }
  // Every negative count becomes -1, and 0 becomes 1.
  record->loops = loops < 0 ? -1 : std::max(1, loops);
  record->loopType = type;
  return *this;
}

// Replaces a callback set earlier. It runs on reaching the end or on Kill(true); a plain kill
// drops it unrun.
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* record = gCurrent ? gCurrent->Lookup(*this) : nullptr)
    record->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
  if (TweenRecord* record = gCurrent ? gCurrent->Lookup(*this) : nullptr) record->target = target;
  return *this;
}

Sequence Sequence::Append(TweenHandle tween) const {
  Manager().AddToSequence(*this, tween, TweenManager::Placement::Append, 0.0f);
  return *this;
}

Sequence Sequence::Join(TweenHandle tween) const {
  Manager().AddToSequence(*this, tween, TweenManager::Placement::Join, 0.0f);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, TweenHandle tween) const {
  Manager().AddToSequence(*this, tween, TweenManager::Placement::Insert, atSeconds);
  return *this;
}

// A tween that has finished or been killed counts as done, and so does a missing manager; the
// routine then goes on without being parked.
bool TweenAwaiter::await_ready() const noexcept { return !gCurrent || gCurrent->IsDone(tween); }

void TweenAwaiter::await_suspend(Routine::Handle h) noexcept {
  // Parking may destroy the routine's frame, and this awaiter with it: nothing of it is used afterwards.
  Manager().Await(tween, h.promise().record);
}

// ---- Factories ------------------------------------------------------------------------------------------

TweenHandle Tweens::Move(Node* node, const Vec3& to, float duration) {
  assert(node && "a position tween needs a node");
  TweenManager& manager = Manager();
  // The start is not read here but when the delay has passed, so a tween placed later in a
  // sequence sets off from wherever the node is by then.
  TweenRecord& record = manager.Allocate(TweenKind::Position, node, node, duration);
  record.to = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::MoveLocalY(Node* node, float to, float duration) {
  assert(node && "a vertical tween needs a node");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::LocalY, node, node, duration);
  record.to.x = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::Jump(Node* node, const Vec3& to, float power, int jumps, float duration) {
  assert(node && "a jump tween needs a node");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::Jump, node, node, duration);
  record.to = to;
  record.jumpPower = power;
  record.jumpCount = std::max(1, jumps);
  return manager.HandleOf(record);
}

TweenHandle Tweens::Scale(Node* node, const Vec3& to, float duration) {
  assert(node && "a scale tween needs a node");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::LocalScale, node, node, duration);
  record.to = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::Rotate(Node* node, const Quat& to, float duration) {
  assert(node && "a rotation tween needs a node");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::Rotation, node, node, duration);
  record.toRotation = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::RotateEuler(Node* node, const Vec3& toDegrees, float duration) {
  return Rotate(node, mathf::EulerToQuat(toDegrees), duration);
}

TweenHandle Tweens::TweenFloat(Node* owner, float* target, float to, float duration) {
  assert(owner && target && "a value tween needs an owner and a value");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::FloatTarget, owner, target, duration);
  record.value = target;
  record.to.x = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::TweenVec2(Node* owner, Vec2* target, const Vec2& to, float duration) {
  assert(owner && target && "a value tween needs an owner and a value");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::Vec2Target, owner, target, duration);
  record.value = target;
  record.to = Vec3(to, 0.0f);
  return manager.HandleOf(record);
}

TweenHandle Tweens::TweenVec3(Node* owner, Vec3* target, const Vec3& to, float duration) {
  assert(owner && target && "a value tween needs an owner and a value");
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::Vec3Target, owner, target, duration);
  record.value = target;
  record.to = to;
  return manager.HandleOf(record);
}

TweenHandle Tweens::Fade(Node* owner, Color* color, float alpha, float duration) {
  assert(color && "a fade needs a colour");
  // The value written is the alpha, but the tween is filed under the colour, so KillTweensOf finds
  // it by the colour's address.
  return TweenFloat(owner, &color->a, alpha, duration).SetTarget(color);
}

TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::FloatSetter, nullptr, nullptr, duration);
  // The start has to be given here, as CaptureStart has nothing to read it from for a setter.
  record.from.x = from;
  record.to.x = to;
  record.setter = std::move(setter);
  return manager.HandleOf(record);
}

Sequence Tweens::NewSequence() {
  TweenManager& manager = Manager();
  TweenRecord& record = manager.Allocate(TweenKind::Sequence, nullptr, nullptr, 0.0f);
  // Linear keeps the children's time even; any other ease would bend the whole timeline. The zero
  // duration grows as tweens are added.
  record.ease = Ease::Linear;
  return Sequence(manager.HandleOf(record));
}

int Tweens::KillTweensOf(const void* target, bool complete) {
  return Manager().KillTweensOf(target, complete);
}

// ---- Manager: records -----------------------------------------------------------------------------------

TweenManager::TweenManager() : previous_(gCurrent) { gCurrent = this; }

TweenManager::~TweenManager() {
  if (gCurrent == this) gCurrent = previous_;
}

TweenRecord& TweenManager::At(std::uint32_t index) const { return records_[index]; }

TweenRecord* TweenManager::Lookup(TweenHandle handle) const { return records_.Lookup(handle.slot_); }

TweenHandle TweenManager::HandleOf(const TweenRecord& record) const { return TweenHandle(records_.HandleOf(record)); }

// Sets up a record with one loop, no delay and a duration of at least zero, and lists it for
// stepping. The factories fill in the rest through the reference before handing out a handle.
TweenRecord& TweenManager::Allocate(TweenKind kind, Node* owner, const void* target, float duration) {
  TweenRecord& record = records_.Take();
  // Released records have no callbacks, children or waits left; the rest is reset here.
  record.inUse = true;
  record.kind = kind;
  record.owner = owner;
  // Lets KillAllIn find tweens that have no owner: they belong to the scene active when they were
  // made, or to none if no engine is running.
  record.scene = owner ? owner->scene() : ActiveScene();
  record.target = target;
  record.value = nullptr;
  record.from = record.to = Vec3(0, 0, 0);
  record.fromRotation = record.toRotation = Quat(1, 0, 0, 0);
  record.jumpPower = 0.0f;
  record.jumpCount = 1;
  record.duration = std::max(0.0f, duration);
  record.delay = 0.0f;
  record.loops = 1;
  record.loopType = LoopType::Restart;
  record.ease = Ease::Default;
  record.elapsed = 0.0;
  record.started = false;
  record.finishing = false;
  record.completed = false;
  record.parent = kNoSlot;
  record.startInParent = 0.0;
  // A time before any delay or end, so that the first EvaluateChild call sees the child as not yet
  // reached.
  record.lastTime = -1.0;
  record.lastChildStart = 0.0;
  active_.push_back(records_.HandleOf(record));
  return record;
}

// Gives the slot back for reuse. Discard calls it after ending the record, so handles are already
// stale even when the release itself has to wait.
void TweenManager::Release(TweenRecord& record) {
  if (record.busy > 0) {
    record.releasePending = true;
    return;
  }
  record.releasePending = false;
  record.setter = nullptr;
  record.onComplete = nullptr;
  record.children.clear();
  FreeWaits(record.waitHead);
  record.waitHead = record.waitTail = kNoSlot;
  records_.Give(record);
}

// Ends a tween and, for a sequence, everything inside it, without callbacks. The inUse test makes
// a second call harmless while a release is still pending.
void TweenManager::Discard(TweenRecord& record) {
  if (!record.inUse) return;
  // The entry stays in active_ because Advance or KillTweensOf may be walking it; Advance sweeps
  // it out after its loop.
  listHasEnded_ = true;
  record.inUse = false;
  ++record.generation;
  for (std::uint32_t child : record.children) Discard(At(child));
  Release(record);
}

// Recycles the slots without waking anyone; waking is done by Run. After TakeCompletion the
// record's list is empty, so a completed tween has nothing to free here.
void TweenManager::FreeWaits(std::uint32_t head) {
  while (head != kNoSlot) {
    freeWaitSlots_.push_back(head);
    head = waitSlots_[head].next;
  }
}

// ---- Manager: operations --------------------------------------------------------------------------------

void TweenManager::Kill(TweenHandle handle, bool complete) {
  TweenRecord* record = Lookup(handle);
  if (!record) return;
  if (record->parent != kNoSlot) {
    Log::Write("A tween inside a sequence is killed with its sequence.");
    return;
  }
  // A plain kill also works from a setter during a completing one: the generation changes, and
  // FinishNow then skips the callback.
  if (!complete)
    Discard(*record);
  else if (!record->finishing)
    FinishNow(*record);
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  int killed = 0;
  // Completing runs callbacks, which may make tweens: those are not looked at.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord* record = records_.Lookup(active_[i]);
    // A tween inside a sequence is passed over even when its target matches; the sequence is found
    // by its own target, set with SetTarget. A null target matches the setter tweens and sequences
    // that were given none.
    if (!record || record->parent != kNoSlot || record->target != target) continue;
    ++killed;
    Kill(HandleOf(*record), complete);
  }
  return killed;
}

void TweenManager::KillAllIn(Scene* scene) {
  // Goes through the whole pool, and no callbacks run. A sequence is matched by its own scene and
  // takes its children along, whichever scene their owners are in.
  for (std::uint32_t i = 0; i < records_.capacity(); ++i) {
    TweenRecord& record = At(i);
    if (record.inUse && record.parent == kNoSlot && record.scene == scene) Discard(record);
  }
}

void TweenManager::AddToSequence(TweenHandle sequenceHandle, TweenHandle tweenHandle, Placement placement,
                                 float at) {
  TweenRecord* sequence = Lookup(sequenceHandle);
  TweenRecord* tween = Lookup(tweenHandle);
  if (!sequence || !tween) {
    Log::Write("A sequence and the tween added to it must both be running.");
    return;
  }
  // Once either has been stepped (or the sequence is ending) its timeline has begun and could no longer be
  // played whole; a sequence inside another has its place on the outer timeline already.
  const bool sequenceBegun = sequence->elapsed > 0.0 || sequence->busy > 0 || sequence->finishing;
  if (sequenceBegun || sequence->parent != kNoSlot || tween->elapsed > 0.0 || tween->parent != kNoSlot ||
      tween == sequence) {
    Log::Write(
        "A sequence takes tweens that have not started, and only before it starts or goes inside another.");
    return;
  }
  // An endless tween has no length, so the sequence could not work out its own.
  if (tween->loops < 0) {
    Log::Write("A tween with endless loops plays one loop inside a sequence.");
    tween->loops = 1;
  }
  // Append A (1 s) starts at 0 and makes the sequence 1 s long; Append B (2 s) starts at 1 and
  // makes it 3; Join C (0.5 s) starts with B at 1 and leaves it at 3. Insert clamps a negative
  // time to 0, and a Join after it starts with the inserted tween.
  double start = placement == Placement::Append ? sequence->duration
                 : placement == Placement::Join ? sequence->lastChildStart
                                                : std::max(0.0, static_cast<double>(at));
  // It leaves the list of top-level tweens.
  listHasEnded_ = true;
  tween->parent = sequence->index;
  tween->startInParent = start;
  sequence->children.push_back(tween->index);
  sequence->lastChildStart = start;
  sequence->duration = std::max(sequence->duration, start + tween->TotalLength());
  // A sequence made with no active scene takes that of the first added tween that has one.
  if (!sequence->scene) sequence->scene = tween->scene;
}

bool TweenManager::IsDone(TweenHandle handle) const {
  // A tween inside a sequence keeps its record after its end, because the sequence may play it
  // again, so completed has to answer for it.
  TweenRecord* record = Lookup(handle);
  return !record || record->completed;
}

void TweenManager::Await(TweenHandle handle, detail::RoutineRecord* routine) {
  TweenRecord* record = Lookup(handle);
  assert(record && !record->completed && "await_ready lets only running tweens through");
  RoutineScheduler* scheduler = routine->scheduler;
  detail::RoutineWakeToken token;
  scheduler->Park(routine, &token);
  // A routine asked to stop is destroyed instead of parked.
  if (token.slot.index == kNoSlot) return;
  std::uint32_t slot;
  if (freeWaitSlots_.empty()) {
    slot = static_cast<std::uint32_t>(waitSlots_.size());
    waitSlots_.push_back({});
  } else {
    slot = freeWaitSlots_.back();
    freeWaitSlots_.pop_back();
  }
  // Links are indices rather than pointers because waitSlots_ may move when it grows. Adding at
  // the tail makes Run wake the routines in the order they came.
  waitSlots_[slot] = {scheduler, token, kNoSlot};
  if (record->waitTail == kNoSlot)
    record->waitHead = slot;
  else
    waitSlots_[record->waitTail].next = slot;
  record->waitTail = slot;
}

// ---- Manager: the tween phase ---------------------------------------------------------------------------

void TweenManager::Advance(float dt) {
  // Tweens made during the phase start stepping next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked up afresh each time, since stepping an earlier tween may have ended this one or put
    // it into a sequence.
    TweenRecord* record = records_.Lookup(active_[i]);
    if (record && record->parent == kNoSlot) Step(*record, dt);
  }
  if (!listHasEnded_) return;
  listHasEnded_ = false;
  // Drops ended tweens and those now inside a sequence. The others keep their order, so they go on
  // being stepped in the order they were made.
  std::erase_if(active_, [this](const SlotHandle& entry) {
    TweenRecord* record = records_.Lookup(entry);
    return !record || record->parent != kNoSlot;
  });
}

void TweenManager::Step(TweenRecord& record, float dt) {
  // Checked before anything is written, because the write goes through the owner. The tween is
  // dropped without its callback.
  if (OwnerGone(record)) {
    Discard(record);
    return;
  }
  // A setter or callback run by Evaluate may kill this tween; a changed generation then keeps it
  // from completing as well.
  const std::uint32_t generation = record.generation;
  record.elapsed += static_cast<double>(dt);
  bool finished = Evaluate(record, record.elapsed);
  if (finished && record.generation == generation) Complete(record);
}

// One destroyed owner anywhere inside a sequence, however deeply nested, ends the whole sequence.
bool TweenManager::OwnerGone(const TweenRecord& record) const {
  if (record.owner && record.owner->destroyed()) return true;
  for (std::uint32_t child : record.children)
    if (OwnerGone(At(child))) return true;
  return false;
}

// Puts the tween where it should be at the given time, delay included, and returns true when that
// is at or past its end.
bool TweenManager::Evaluate(TweenRecord& record, double time) {
  if (time < record.delay) {
    // Not reached yet; one that has played before (in a sequence going back) shows its start.
    if (!record.started) return false;
    time = record.delay;
  }
  // Read once: later loops, and replays inside a looping sequence, set off from the same start.
  if (!record.started) {
    record.started = true;
    CaptureStart(record);
  }
  if (record.After(time)) {
    ApplyFinal(record);
    return true;
  }
  // Only endless loops get here with no length: they hold the end value.
  if (record.duration <= 0.0) {
    ApplyExact(record, true);
    return false;
  }
  const double played = (time - record.delay) / record.duration;
  // Most tweens play one loop, which is the whole of it: no loop to find, nothing to turn back.
  if (record.loops == 1) {
    ApplyProgress(record, EaseCurve(record.ease, static_cast<float>(played)));
    return false;
  }
  // With delay 0.5, duration 2 and 3 loops, time 3 gives played 1.25, so loop 1 and within 0.25.
  // Restart uses 0.25; Yoyo turns odd loops back and uses 0.75.
  const double loop = std::floor(played);
  const double within = played - loop;
  const bool backwards = record.loopType == LoopType::Yoyo && (static_cast<std::int64_t>(loop) & 1) != 0;
  const float progress = static_cast<float>(backwards ? 1.0 - within : within);
  // Easing comes after the turn, so the way back retraces the same curve.
  ApplyProgress(record, EaseCurve(record.ease, progress));
  return false;
}

void TweenManager::EvaluateChildren(TweenRecord& sequence, double time) {
  // A child's setter or callback may kill this sequence. Being busy puts off the release, which
  // would clear the children list while it is walked here.
  BusyScope busy(*this, sequence);
  const std::uint32_t generation = sequence.generation;
  const std::vector<std::uint32_t>& children = sequence.children;
  // Those not reached go back to their start first, the latest first, so that where two tweens write the
  // same value the earlier one's start is what stays; then those reached play in order, the latest winning.
  for (std::size_t i = children.size(); i-- > 0;) {
    TweenRecord& child = At(children[i]);
    if (child.startInParent <= time) continue;
    EvaluateChild(child, time - child.startInParent);
    // The sequence was killed by what the child ran, and its children with it, so none of the rest
    // may be played.
    if (sequence.generation != generation) return;
  }
  for (std::uint32_t index : children) {
    TweenRecord& child = At(index);
    if (child.startInParent > time) continue;
    EvaluateChild(child, time - child.startInParent);
    if (sequence.generation != generation) return;
  }
}

void TweenManager::EvaluateChild(TweenRecord& child, double time) {
  const double last = std::exchange(child.lastTime, time);
  // A child resting at either end is not written again, which leaves the value to other tweens.
  // For a child 1 s long, going from 0.8 to 1.2 writes its end; going from 1.2 to 1.5 does
  // nothing.
  if ((child.Before(time) && child.Before(last)) || (child.After(time) && child.After(last))) return;
  const std::uint32_t generation = child.generation;
  if (!Evaluate(child, time) || child.generation != generation || child.completed) return;
  // Set before Run, so that what it wakes sees the child as done, and kept for good, so that a
  // looping sequence does not fire the callback again.
  child.completed = true;
  Run(TakeCompletion(child));
}

void TweenManager::CaptureStart(TweenRecord& record) {
  switch (record.kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      record.from = record.owner->position();
      break;
    case TweenKind::LocalY:
      record.from.x = record.owner->localPosition().y;
      break;
    case TweenKind::LocalScale:
      record.from = record.owner->localScale();
      break;
    case TweenKind::Rotation:
      record.fromRotation = record.owner->rotation();
      // Both ends are fixed from here on, so the arc need not be worked out again at each step.
      ArcBetween(record.fromRotation, record.toRotation, record.arcEnd, record.arcIsShort, record.arcAngle,
                 record.arcSine);
      break;
    case TweenKind::FloatTarget:
      record.from.x = *static_cast<float*>(record.value);
      break;
    case TweenKind::Vec2Target:
      record.from = Vec3(*static_cast<Vec2*>(record.value), 0.0f);
      break;
    case TweenKind::Vec3Target:
      record.from = *static_cast<Vec3*>(record.value);
      break;
    case TweenKind::FloatSetter:
    case TweenKind::Sequence:
      break;
  }
}

void TweenManager::ApplyProgress(TweenRecord& record, float eased) {
  switch (record.kind) {
    case TweenKind::Sequence:
      // The eased fraction becomes a time on the children's timeline: 0.5 of a 3 s sequence is
      // 1.5.
      EvaluateChildren(record, eased * record.duration);
      return;
    case TweenKind::Rotation:
      record.owner->SetRotation(AlongArc(record.fromRotation, record.arcEnd, record.arcIsShort, record.arcAngle,
                                         record.arcSine, eased));
      return;
    case TweenKind::Jump: {
      Vec3 position = glm::mix(record.from, record.to, eased);
      // The hops are added on top of the straight path: with power 2 and 2 jumps, eased 0.25 lifts
      // the node by 2.
      position.y += record.jumpPower * JumpHeight(eased, record.jumpCount);
      record.owner->SetPosition(position);
      return;
    }
    default:
      Write(record, glm::mix(record.from, record.to, eased));
  }
}

void TweenManager::ApplyFinal(TweenRecord& record) {
  // An even number of yoyo loops comes back to the start.
  const bool backAtStart = record.loopType == LoopType::Yoyo && record.loops > 0 && record.loops % 2 == 0;
  ApplyExact(record, !backAtStart);
}

// Writes the stored end or start itself, with no blending, so rounding cannot leave the value
// slightly off.
void TweenManager::ApplyExact(TweenRecord& record, bool atEnd) {
  switch (record.kind) {
    case TweenKind::Sequence:
      EvaluateChildren(record, atEnd ? record.duration : 0.0);
      return;
    case TweenKind::Rotation:
      record.owner->SetRotation(atEnd ? record.toRotation : record.fromRotation);
      return;
    default:
      Write(record, atEnd ? record.to : record.from);
  }
}

void TweenManager::Write(TweenRecord& record, const Vec3& value) {
  switch (record.kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      record.owner->SetPosition(value);
      return;
    case TweenKind::LocalY: {
      // Reads the position anew at each step, so x and z changed by other code meanwhile are kept.
      Vec3 position = record.owner->localPosition();
      position.y = value.x;
      record.owner->SetLocalPosition(position);
      return;
    }
    case TweenKind::LocalScale:
      record.owner->SetLocalScale(value);
      return;
    case TweenKind::FloatTarget:
      *static_cast<float*>(record.value) = value.x;
      return;
    case TweenKind::Vec2Target:
      *static_cast<Vec2*>(record.value) = Vec2(value);
      return;
    case TweenKind::Vec3Target:
      *static_cast<Vec3*>(record.value) = value;
      return;
    case TweenKind::FloatSetter: {
      if (!record.setter) return;
      // The setter may kill its own tween; without this the function would be destroyed while it
      // is still running.
      BusyScope busy(*this, record);
      record.setter(value.x);
      return;
    }
    case TweenKind::Rotation:
    case TweenKind::Sequence:
      assert(false && "rotations and sequences are applied by ApplyProgress and ApplyExact");
      return;
  }
}

// ---- Manager: completion --------------------------------------------------------------------------------

void TweenManager::FinishNow(TweenRecord& record) {
  const std::uint32_t generation = record.generation;
  record.finishing = true;
  // A tween killed during its delay has not read its start yet, and an even number of yoyo loops
  // would end on it.
  if (!record.started) {
    record.started = true;
    CaptureStart(record);
  }
  ApplyFinal(record);
  if (record.generation == generation) Complete(record);
}

void TweenManager::Complete(TweenRecord& record) {
  Completion completion = TakeCompletion(record);
  // Out of the way first, so that the callback and the resumed routines see it ended and may reuse its slot.
  Discard(record);
  Run(std::move(completion));
}

TweenManager::Completion TweenManager::TakeCompletion(TweenRecord& record) {
  Completion completion{std::move(record.onComplete), record.waitHead};
  // A moved-from std::function may still hold something, so it is emptied outright.
  record.onComplete = nullptr;
  // Ownership of the wait list passes to the caller; otherwise Release would free slots that Run
  // has yet to walk.
  record.waitHead = record.waitTail = kNoSlot;
  return completion;
}

// The callback runs first, then the routines wake in the order they began to wait.
void TweenManager::Run(Completion completion) {
  if (completion.callback) completion.callback();
  std::uint32_t slot = completion.waitHead;
  while (slot != kNoSlot) {
    // The routine may wait again at once, into the slot freed here.
    WaitSlot wait = waitSlots_[slot];
    freeWaitSlots_.push_back(slot);
    slot = wait.next;
    wait.scheduler->Wake(wait.token);
  }
}

}  // namespace engine
