/*
 * Keeps a non-owning pointer to the chosen store, with a function-local static as fallback.
 */
#include "engine/storage.hpp"

namespace engine {

namespace {
KeyValueStore* gCurrent = nullptr;
}

KeyValueStore& Storage::Current() {
  static KeyValueStore fallback;
  return gCurrent ? *gCurrent : fallback;
}

void Storage::SetCurrent(KeyValueStore* store) { gCurrent = store; }

}  // namespace engine
