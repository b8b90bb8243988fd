#pragma once
// The static slot of a single-instance manager: set when the manager is created, cleared when it goes.
//   class LevelManager : public Component { public: static inline LevelManager* instance = nullptr;
//                                          private: StaticSlot<LevelManager> slot_{instance, this}; };

namespace engine {

template <typename T>
class StaticSlot {
 public:
  StaticSlot(T*& slot, T* self) : slot_(slot), self_(self) { slot_ = self_; }
  StaticSlot(const StaticSlot&) = delete;
  StaticSlot& operator=(const StaticSlot&) = delete;
  ~StaticSlot() {
    // A newer instance may already own the slot (the next scene is built before this one's memory goes).
    if (slot_ == self_) slot_ = nullptr;
  }

 private:
  T*& slot_;
  T* self_;
};

}  // namespace engine
