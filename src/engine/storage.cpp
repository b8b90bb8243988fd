/*
 * Hands out the thread's current key-value store, or a per-thread fallback built on first use when
 * none is set.
 */
#include "engine/storage.hpp"

namespace engine {

namespace {
thread_local KeyValueStore* gCurrent = nullptr;
}

KeyValueStore& Storage::Current() {
  thread_local KeyValueStore fallback;
  return gCurrent ? *gCurrent : fallback;
}

void Storage::SetCurrent(KeyValueStore* store) { gCurrent = store; }

}  // namespace engine
