#pragma once
// A pool of reusable objects: released objects are kept and handed out again instead of being
// destroyed and created anew.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/log.hpp"

namespace engine {

// T is a cheap handle, usually a pointer to a scene component. The pool never owns what a handle
// refers to: making, resetting, hiding and freeing the object is the work of the callbacks.
//
// Get() hands out the most recently released object (last in, first out), or one made by the
// create callback when none is kept, and then calls the get callback. Release() calls the release
// callback and keeps the object, unless the pool already keeps its maximum, in which case the
// destroy callback gets the surplus object.
//
// With the collection check on, releasing an object the pool already keeps is logged and ignored:
// no callback runs and the pool is unchanged. With it off, the caller promises never to do so.
//
// Destroying the pool calls no callback: kept objects belong to whatever owns them (for scene
// nodes, the scene). Call Clear() first where the kept objects must be destroyed.
template <typename T>
class ObjectPool {
 public:
  using CreateFunc = std::function<T()>;
  using Action = std::function<void(const T&)>;

  static constexpr std::size_t kDefaultInitialCapacity = 10;
  static constexpr std::size_t kDefaultMaxKept = 10000;

  // Only the create callback is required; an empty action is skipped. The initial capacity only
  // reserves room, no object is made in advance.
  explicit ObjectPool(CreateFunc create, Action onGet = {}, Action onRelease = {},
                      Action onDestroy = {}, bool collectionCheck = true,
                      std::size_t initialCapacity = kDefaultInitialCapacity,
                      std::size_t maxKept = kDefaultMaxKept)
      : create_(std::move(create)),
        onGet_(std::move(onGet)),
        onRelease_(std::move(onRelease)),
        onDestroy_(std::move(onDestroy)),
        collectionCheck_(collectionCheck),
        maxKept_(maxKept) {
    assert(create_ && "ObjectPool needs a create callback");
    inactive_.reserve(initialCapacity);
  }

  // A copy would hand the same kept objects out twice.
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ObjectPool(ObjectPool&&) = default;
  ObjectPool& operator=(ObjectPool&&) = default;
  ~ObjectPool() = default;

  T Get() {
    T obj = TakeOrCreate();
    if (onGet_) onGet_(obj);
    return obj;
  }

  void Release(T obj) {
    if (collectionCheck_ && Keeps(obj)) {
      Log::Write("ObjectPool: released an object the pool already keeps; the release is ignored");
      return;
    }
    if (onRelease_) onRelease_(obj);
    if (inactive_.size() < maxKept_) {
      inactive_.push_back(std::move(obj));
      return;
    }
    Destroy(obj);
  }

  // Destroys every kept object, oldest first.
  void Clear() {
    // Taken out first so that a destroy callback touching the pool sees it already empty.
    std::vector<T> kept = std::move(inactive_);
    inactive_.clear();
    for (const T& obj : kept) Destroy(obj);
  }

  // The objects kept for reuse, oldest first: for checks and tools, which must not hand them out.
  const std::vector<T>& Kept() const { return inactive_; }
  // Objects kept for reuse.
  int CountInactive() const { return static_cast<int>(inactive_.size()); }
  // Objects made by the pool and not destroyed since, whether handed out or kept.
  int CountAll() const { return countAll_; }
  // Objects handed out and not released yet.
  int CountActive() const { return CountAll() - CountInactive(); }

 private:
  T TakeOrCreate() {
    if (inactive_.empty()) {
      ++countAll_;
      return create_();
    }
    T obj = std::move(inactive_.back());
    inactive_.pop_back();
    return obj;
  }

  bool Keeps(const T& obj) const {
    return std::find(inactive_.begin(), inactive_.end(), obj) != inactive_.end();
  }

  void Destroy(const T& obj) {
    --countAll_;
    if (onDestroy_) onDestroy_(obj);
  }

  CreateFunc create_;
  Action onGet_;
  Action onRelease_;
  Action onDestroy_;
  bool collectionCheck_;
  std::size_t maxKept_;
  std::vector<T> inactive_;
  int countAll_ = 0;
};

}  // namespace engine
