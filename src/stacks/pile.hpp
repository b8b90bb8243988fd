#pragma once
// A last-in-first-out collection: a stack keeps its disks in one, a stack cell its stacks in another.
// Walking it (begin/end) goes from the top down.
#include <cassert>
#include <vector>

namespace tenstack {

template <typename T>
class Pile {
 public:
  void Push(T item) { items_.push_back(item); }
  T Pop() {
    assert(!items_.empty() && "popped an empty pile");
    T top = items_.back();
    items_.pop_back();
    return top;
  }
  const T& Peek() const {
    assert(!items_.empty() && "peeked at an empty pile");
    return items_.back();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.rbegin(); }
  auto end() const { return items_.rend(); }
  // From the bottom up, the order they were pushed in.
  const std::vector<T>& BottomUp() const { return items_; }

 private:
  std::vector<T> items_;
};

}  // namespace tenstack
