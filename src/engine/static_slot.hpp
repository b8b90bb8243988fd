#pragma once
// The static slot of a single-instance manager: set when the manager is created, cleared when it goes.
//   class LevelManager : public Component { public: static inline thread_local LevelManager* instance = nullptr;
//                                          private: StaticSlot<LevelManager> slot_{instance, this}; };
// A slot is the thread's: a game runs on one thread, and the thread is the game's context (its current
// engine, routines, tweens, store and log are the thread's too), so games on several threads of one
// process each see their own single instances.
//
// Reading a slot: an instance the caller cannot do without is taken once, where it is first needed,
// through Required, which names the type when the scene lacks it; the few instances that may be absent
// say so at their declaration and are tested with `if`.
//   GridManager* board = engine::Required(GridManager::instance, "GridManager");
//   if (!board) return;
#include <string_view>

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

namespace detail {
// "GridManager: none in the scene (board/grid.cpp:20)".
void LogMissingInstance(std::string_view typeName, std::string_view file, int line);
}  // namespace detail

// A single instance the caller needs. The game scene creates every one; a scene built in part (as the
// tests build them) may lack it, and then one log line names the type and the place that wanted it, and
// the caller does nothing. The place is the caller's (the builtins, unlike <source_location>, are in
// every toolchain the game builds with).
template <typename T>
T* Required(T* instance, std::string_view typeName, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (instance == nullptr) detail::LogMissingInstance(typeName, file, line);
  return instance;
}

}  // namespace engine
