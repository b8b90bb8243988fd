#pragma once
// One count for everything a reader of the scenes draws by that only changes when something sets it: the
// scene graph's shape (nodes made, parented, activated, destroyed; components added, enabled, destroyed),
// every node's local pose, the screen's size, texts, fills, and the fields of the world's renderers and
// materials. A reader that keeps what it read with the count it read it at knows that none of those
// changed while the count is the same. A change that sets a thing to what it already was does not count.
// What it does not cover (public fields written in place, a particle system's clock) its readers watch
// themselves.
//
// The count belongs to the thread, as the game it runs does (tools run several games on several threads):
// a change in any scene of the thread counts for all of them, which only ever makes a reader read again.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {

class SceneRevision {
 public:
  static std::uint64_t Current() { return count_; }
  static void Mark() { ++count_; }

 private:
  static inline thread_local std::uint64_t count_ = 1;
};

// Whether two values are the same bit for bit: what a reader that copies them sees, where -0 and 0 differ.
template <typename T>
bool SameBits(const T& a, const T& b) {
  if constexpr (std::is_trivially_copyable_v<T>)
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  else
    return a == b;
}

// A field that marks the scene revision when it is set to something else. It reads as its value, and is
// written by assignment only: nothing hands out a reference that could change it unseen. Members of the
// value are read through get() (`renderer.material->color.get().a`); a pointer-like value is followed by
// -> and * as the pointer itself is.
template <typename T>
class Tracked {
 public:
  Tracked() = default;
  Tracked(T value) : value_(std::move(value)) {}
  Tracked(const Tracked&) = default;
  Tracked& operator=(const Tracked& other) { return *this = other.value_; }

  // Compared before anything is copied, so that setting a text to what it says allocates nothing.
  Tracked& operator=(const T& value) {
    if (SameBits(value_, value)) return *this;
    value_ = value;
    SceneRevision::Mark();
    return *this;
  }
  Tracked& operator=(T&& value) {
    if (SameBits(value_, value)) return *this;
    value_ = std::move(value);
    SceneRevision::Mark();
    return *this;
  }

  const T& get() const { return value_; }
  operator const T&() const { return value_; }
  const T& operator->() const
    requires requires(const T& v) { v.operator->(); }
  {
    return value_;
  }
  decltype(auto) operator*() const
    requires requires(const T& v) { *v; }
  {
    return *value_;
  }

  friend bool operator==(const Tracked& a, const T& b) { return a.value_ == b; }

 private:
  T value_{};
};

}  // namespace engine
