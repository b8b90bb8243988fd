#pragma once
// The components one frame phase calls, in creation order. A component joins when it becomes active and
// enabled and leaves when it stops being so, or once the phase has nothing more for it (started, or the
// phase turned out to be the empty default). A pool's thousands of idle objects are in no list, so an idle
// frame walks only what can act.
//
// A walk visits the members created before it began, in creation order, and reads the list as it goes: a
// member that leaves during the walk is not visited after, and one that joins during the walk is visited
// in it when it comes later in creation order than the member being called (as a walk over every
// component, checking each as it reached it, would). What is created during the walk waits for the next.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class PhaseList {
 public:
  // Adds the component created `sequence`-th; joining twice keeps one entry.
  void Join(Component* component, std::uint64_t sequence) {
    auto at = Find(sequence);
    if (at != entries_.end() && at->sequence == sequence) {
      if (!at->component) ++members_;
      at->component = component;
      return;
    }
    entries_.insert(at, {sequence, component});
    ++members_;
    ++insertions_;
  }

  void Leave(std::uint64_t sequence) {
    auto at = Find(sequence);
    if (at == entries_.end() || at->sequence != sequence || !at->component) return;
    // Only marked here: a walk may be standing on the list. Walk drops the marks when it ends.
    at->component = nullptr;
    --members_;
    hasGaps_ = true;
  }

  // Calls visit(component) for each member created before `createdBefore`.
  template <typename Visit>
  void Walk(std::uint64_t createdBefore, Visit&& visit) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry entry = entries_[i];
      if (entry.sequence >= createdBefore) break;
      if (!entry.component) continue;
      const std::uint64_t insertionsBefore = insertions_;
      visit(entry.component);
      // A member joined before this one moved it along.
      if (insertions_ != insertionsBefore) i = static_cast<std::size_t>(Find(entry.sequence) - entries_.begin());
    }
    DropGaps();
  }

  std::size_t size() const { return members_; }
  void Clear() {
    entries_.clear();
    members_ = 0;
    hasGaps_ = false;
  }

 private:
  struct Entry {
    std::uint64_t sequence;
    Component* component;
  };

  std::vector<Entry>::iterator Find(std::uint64_t sequence) {
    return std::lower_bound(entries_.begin(), entries_.end(), sequence,
                            [](const Entry& e, std::uint64_t s) { return e.sequence < s; });
  }

  void DropGaps() {
    if (!hasGaps_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    hasGaps_ = false;
  }

  std::vector<Entry> entries_;
  std::size_t members_ = 0;
  std::uint64_t insertions_ = 0;
  bool hasGaps_ = false;
};

}  // namespace engine
