#pragma once
// Routines: C++20 coroutines run by the frame loop.
//
//   Routine Blink(Node* n) { while (true) { n->SetActive(!n->activeSelf()); co_await WaitSeconds{0.5f}; } }
//   handle = component->StartRoutine(Blink(node));
//
// A routine runs at once, synchronously, up to its first wait, and belongs to the component that started
// it. It waits with `co_await`:
//   NextFrame{}      resumes in the routine phase of the next frame, never in the frame it waited in;
//   WaitSeconds{s}   resumes in the first frame whose time is at least the time of the wait plus s;
//   EndOfFrame{}     resumes at the end of the current frame, after LateUpdate and rendering;
//   a RoutineHandle  resumes as soon as that routine finishes (at once if it already has);
//   a Routine        starts it as a child owned by the same component and resumes when it finishes;
//   a tween handle   resumes when the tween completes (see tween.hpp).
// A finishing routine hands control straight to the one awaiting it (through the scheduler's trampoline),
// so no frame is lost and long chains do not grow the stack. Stopping (by handle, all of a component's, or by deactivating its node) destroys
// the frame without resuming it; a routine waiting on a stopped routine is not resumed. Stopping is safe
// from inside any routine, itself included: a running routine is destroyed at its next wait.
// Coroutine parameters are copied into the frame: take them by value, never by reference.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/coroutine.hpp"
#include "engine/frame_allocator.hpp"
#include "engine/slot_table.hpp"

namespace engine {

class Component;
class RoutineScheduler;
namespace detail {
struct RoutineRecord;
struct RoutineWaits;
}  // namespace detail

class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(SlotHandle slot) : slot_(slot) {}
  SlotHandle slot_;
};

class [[nodiscard]] Routine {
 public:
  struct FinalAwaiter;
  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    Routine get_return_object() noexcept;
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept;
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept;
    static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { FrameAllocator::Deallocate(block, size); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  // Awaiting a Routine object starts it as a child and waits for it. One that holds nothing (already
  // awaited, or moved from) is like a finished routine: it does not suspend.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{std::exchange(frame_, {})}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle frame) : frame_(frame) {}
  void Reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }
  Handle Release() { return std::exchange(frame_, {}); }
  Handle frame_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct RoutineHandleAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return !target.IsRunning(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) noexcept { return {handle}; }

// The scheduler's own bookkeeping, seen by the awaiters and by other sources of waits (tweens) only.
namespace detail {

// What a routine parked on an outside event (a tween's completion) needs to be woken with.
struct RoutineWakeToken {
  SlotHandle slot;
  std::uint32_t serial = 0;
};

struct RoutineRecord {
  Routine::Handle frame;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  std::uint32_t ownerPrev = kNoSlot;
  std::uint32_t ownerNext = kNoSlot;
  // Bumped at every wait, so that a stale wait-list entry or wake token does nothing.
  std::uint32_t waitSerial = 0;
  RoutineHandle waiter;
  RoutineHandle awaited;
  bool inUse = false;
  bool suspended = false;
  bool stopRequested = false;
};

}  // namespace detail

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  static RoutineScheduler* Current();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const { return running_; }

  // The engine tells the scheduler the clock of the frame before running its phases.
  void SetClock(int frameCount, double time) {
    frameCount_ = frameCount;
    time_ = time;
  }
  void RunFrameWaiters();
  void RunEndOfFrameWaiters();

  // Parks a routine until Wake is called with the token; the token is empty when the routine had been
  // asked to stop and was destroyed instead.
  void Park(detail::RoutineRecord* record, detail::RoutineWakeToken* token);
  // Resumes a parked routine at once, if it is still parked on that token.
  void Wake(const detail::RoutineWakeToken& token);

 private:
  using RoutineRecord = detail::RoutineRecord;
  // The awaiters reach the waits below through it.
  friend struct detail::RoutineWaits;
  // A wait list's entry: the record's slot, kept flat (a SlotHandle member costs the push of every wait an
  // instruction), and the wait it began.
  struct WaitEntry {
    std::uint32_t index;
    std::uint32_t generation;
    std::uint32_t serial;
    int frame;
    double wakeTime;
  };
  void SuspendForFrame(RoutineRecord* record, float seconds, bool secondsWait);
  void SuspendForEndOfFrame(RoutineRecord* record);
  void SuspendOnRoutine(RoutineRecord* record, RoutineHandle target);
  void StartChild(RoutineRecord* parent, Routine::Handle child);
  void Finish(RoutineRecord* record);

  RoutineRecord* Lookup(RoutineHandle handle) const { return records_.Lookup(handle.slot_); }
  RoutineRecord& Allocate(Component* owner, Routine::Handle frame);
  void Free(RoutineRecord& record);
  void DestroyFrame(RoutineRecord& record);
  // Marks a record suspended for a new wait; false when it was asked to stop and has been destroyed.
  bool BeginWait(RoutineRecord& record);
  bool IsCurrent(const WaitEntry& entry) const;
  bool IsDue(const WaitEntry& entry, bool endOfFrame) const;
  void Resume(RoutineRecord& record);
  void TransferTo(coro::coroutine_handle<> next);
  RoutineHandle HandleOf(const RoutineRecord& record) const { return RoutineHandle(records_.HandleOf(record)); }
  void RunWaitList(std::vector<WaitEntry>& list, bool endOfFrame);

  SlotTable<RoutineRecord> records_;
  std::size_t running_ = 0;
  std::vector<WaitEntry> frameWaiters_;
  std::vector<WaitEntry> endOfFrameWaiters_;
  // The list being run, swapped out of its place so that the waits it resumes begin anew there.
  std::vector<WaitEntry> processing_;
  coro::coroutine_handle<> transfer_;
  int frameCount_ = 0;
  double time_ = 0.0;
  RoutineScheduler* previous_ = nullptr;
};

}  // namespace engine
