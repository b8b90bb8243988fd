#include "engine/routine.hpp"

#include <cassert>
#include <exception>

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"

namespace engine {

namespace {
// Accumulated frame times carry rounding; a wait that ends within this much of a frame's time ends there.
constexpr double kTimeTolerance = 1e-6;
thread_local RoutineScheduler* gCurrent = nullptr;
}  // namespace

using detail::RoutineRecord;
using detail::RoutineWakeToken;

// The one way in from the awaiters to the scheduler's waits.
struct detail::RoutineWaits {
  static void ForFrame(Routine::Handle h, float seconds, bool secondsWait) {
    RoutineRecord* record = h.promise().record;
    record->scheduler->SuspendForFrame(record, seconds, secondsWait);
  }
  static void ForEndOfFrame(Routine::Handle h) {
    RoutineRecord* record = h.promise().record;
    record->scheduler->SuspendForEndOfFrame(record);
  }
  static void OnRoutine(Routine::Handle h, RoutineHandle target) {
    RoutineRecord* record = h.promise().record;
    record->scheduler->SuspendOnRoutine(record, target);
  }
  static void StartChild(Routine::Handle parent, Routine::Handle child) {
    RoutineRecord* record = parent.promise().record;
    record->scheduler->StartChild(record, child);
  }
  static void Finish(Routine::Handle finished) {
    RoutineRecord* record = finished.promise().record;
    record->scheduler->Finish(record);
  }
};

// ---- Routine and awaiters -------------------------------------------------------------------------------

Routine Routine::promise_type::get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }

Routine::FinalAwaiter Routine::promise_type::final_suspend() noexcept { return {}; }

void Routine::promise_type::unhandled_exception() noexcept {
  Log::Write("A routine threw an exception; routines must not throw.");
  std::terminate();
}

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept { detail::RoutineWaits::Finish(finished); }

void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineWaits::StartChild(parent, std::exchange(child, {}));
}

void NextFrame::await_suspend(Routine::Handle h) noexcept { detail::RoutineWaits::ForFrame(h, 0.0f, false); }

void WaitSeconds::await_suspend(Routine::Handle h) noexcept { detail::RoutineWaits::ForFrame(h, seconds, true); }

void EndOfFrame::await_suspend(Routine::Handle h) noexcept { detail::RoutineWaits::ForEndOfFrame(h); }

void RoutineHandleAwaiter::await_suspend(Routine::Handle h) noexcept {
  detail::RoutineWaits::OnRoutine(h, target);
}

bool RoutineHandle::IsRunning() const { return gCurrent && gCurrent->IsRunning(*this); }

// ---- Scheduler ------------------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() : previous_(gCurrent) { gCurrent = this; }

RoutineScheduler::~RoutineScheduler() {
  for (std::uint32_t i = 0; i < records_.capacity(); ++i) {
    RoutineRecord& record = records_[i];
    if (record.inUse) {
      record.frame.destroy();
      record.inUse = false;
    }
  }
  if (gCurrent == this) gCurrent = previous_;
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Lookup(handle) != nullptr; }

RoutineRecord& RoutineScheduler::Allocate(Component* owner, Routine::Handle frame) {
  RoutineRecord& record = records_.Take();
  record.frame = frame;
  record.scheduler = this;
  record.owner = owner;
  record.inUse = true;
  record.suspended = true;
  record.stopRequested = false;
  record.waiter = {};
  record.awaited = {};
  frame.promise().record = &record;
  // Link at the head of the owner's list.
  record.ownerPrev = kNoSlot;
  record.ownerNext = owner->routineHead_;
  if (owner->routineHead_ != kNoSlot) records_[owner->routineHead_].ownerPrev = record.index;
  owner->routineHead_ = record.index;
  ++running_;
  return record;
}

void RoutineScheduler::Free(RoutineRecord& record) {
  Component* owner = record.owner;
  if (record.ownerPrev != kNoSlot)
    records_[record.ownerPrev].ownerNext = record.ownerNext;
  else
    owner->routineHead_ = record.ownerNext;
  if (record.ownerNext != kNoSlot)
    records_[record.ownerNext].ownerPrev = record.ownerPrev;
  // What this routine was waiting for must not hand control to a dead frame.
  if (RoutineRecord* awaited = Lookup(record.awaited)) awaited->waiter = {};
  record.inUse = false;
  ++record.generation;
  record.frame = {};
  record.owner = nullptr;
  records_.Give(record);
  --running_;
}

void RoutineScheduler::DestroyFrame(RoutineRecord& record) {
  Routine::Handle frame = record.frame;
  Free(record);
  frame.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  assert(owner && "a routine needs an owning component");
  Routine::Handle frame = routine.Release();
  if (!frame) return {};
  if (!owner->node() || !owner->node()->activeInHierarchy()) {
    Log::Write("A routine could not be started because its component is inactive.");
    frame.destroy();
    return {};
  }
  RoutineRecord& record = Allocate(owner, frame);
  RoutineHandle handle = HandleOf(record);
  Resume(record);
  return handle;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  record.suspended = false;
  // A trampoline: a routine that hands control to another (a child starting, a child finishing into its
  // waiter) leaves it in transfer_ and suspends; the loop resumes it here. Unlike a tail call, which the
  // compiler may not make without optimisation, this never grows the stack. So every await_suspend only
  // suspends (returns void): one that returned a handle would be resumed through a tail call, which
  // WebAssembly without its tail-call extension cannot make.
  coro::coroutine_handle<> next = record.frame;
  while (next) {
    transfer_ = {};
    next.resume();
    next = std::exchange(transfer_, {});
  }
}

void RoutineScheduler::TransferTo(coro::coroutine_handle<> next) {
  transfer_ = next;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  RoutineRecord* record = Lookup(handle);
  if (!record) return;
  if (record->suspended)
    DestroyFrame(*record);
  else
    record->stopRequested = true;
}

void RoutineScheduler::StopAll(Component* owner) {
  std::uint32_t index = owner->routineHead_;
  while (index != kNoSlot) {
    RoutineRecord& record = records_[index];
    if (record.stopRequested) {
      index = record.ownerNext;
      continue;
    }
    Stop(HandleOf(record));
    // Destroying a frame may have changed the list; walk it again from the head.
    index = owner->routineHead_;
  }
}

bool RoutineScheduler::BeginWait(RoutineRecord& record) {
  if (record.stopRequested) {
    DestroyFrame(record);
    return false;
  }
  record.suspended = true;
  ++record.waitSerial;
  return true;
}

void RoutineScheduler::SuspendForFrame(RoutineRecord* record, float seconds, bool secondsWait) {
  if (!BeginWait(*record)) return;
  double wake = secondsWait ? time_ + static_cast<double>(seconds) : time_;
  frameWaiters_.push_back({record->index, record->generation, record->waitSerial, frameCount_, wake});
}

void RoutineScheduler::SuspendForEndOfFrame(RoutineRecord* record) {
  if (!BeginWait(*record)) return;
  endOfFrameWaiters_.push_back({record->index, record->generation, record->waitSerial, frameCount_, time_});
}

void RoutineScheduler::SuspendOnRoutine(RoutineRecord* record, RoutineHandle target) {
  RoutineRecord* awaited = Lookup(target);
  if (!BeginWait(*record)) return;
  if (!awaited) {
    // Finished between await_ready and here: carry on at once.
    record->suspended = false;
    TransferTo(record->frame);
    return;
  }
  assert(!Lookup(awaited->waiter) && "a routine can be awaited by one routine at a time");
  awaited->waiter = HandleOf(*record);
  record->awaited = target;
}

void RoutineScheduler::StartChild(RoutineRecord* parent, Routine::Handle child) {
  Component* owner = parent->owner;
  if (!BeginWait(*parent)) {
    child.destroy();
    return;
  }
  RoutineRecord& record = Allocate(owner, child);
  record.waiter = HandleOf(*parent);
  parent->awaited = HandleOf(record);
  record.suspended = false;
  TransferTo(record.frame);
}

void RoutineScheduler::Finish(RoutineRecord* record) {
  RoutineRecord* waiter = Lookup(record->waiter);
  RoutineHandle self = HandleOf(*record);
  DestroyFrame(*record);
  if (waiter && waiter->suspended && waiter->awaited == self) {
    waiter->awaited = {};
    waiter->suspended = false;
    TransferTo(waiter->frame);
  }
}

void RoutineScheduler::Park(RoutineRecord* record, RoutineWakeToken* token) {
  if (!BeginWait(*record)) {
    *token = {};
    return;
  }
  *token = {records_.HandleOf(*record), record->waitSerial};
}

void RoutineScheduler::Wake(const RoutineWakeToken& token) {
  RoutineRecord* record = records_.Lookup(token.slot);
  if (!record || !record->suspended || record->waitSerial != token.serial) return;
  Resume(*record);
}

bool RoutineScheduler::IsCurrent(const WaitEntry& entry) const {
  RoutineRecord* record = records_.Lookup({entry.index, entry.generation});
  return record && record->suspended && record->waitSerial == entry.serial;
}

bool RoutineScheduler::IsDue(const WaitEntry& entry, bool endOfFrame) const {
  // End-of-frame waits are due in the frame they began in, the others from the next frame on.
  return endOfFrame || (entry.frame < frameCount_ && time_ + kTimeTolerance >= entry.wakeTime);
}

void RoutineScheduler::RunWaitList(std::vector<WaitEntry>& list, bool endOfFrame) {
  // The list starts again with the waits not due yet, in their order; routines resumed here that wait
  // again are added behind them, for a later frame. Nothing is moved about, however many resume.
  processing_.swap(list);
  for (const WaitEntry& entry : processing_)
    if (!IsDue(entry, endOfFrame) && IsCurrent(entry)) list.push_back(entry);
  for (const WaitEntry& entry : processing_)
    if (IsDue(entry, endOfFrame) && IsCurrent(entry)) Resume(records_[entry.index]);
  processing_.clear();
}

void RoutineScheduler::RunFrameWaiters() { RunWaitList(frameWaiters_, false); }

void RoutineScheduler::RunEndOfFrameWaiters() { RunWaitList(endOfFrameWaiters_, true); }

}  // namespace engine
