#pragma once
// Where the game reaches the persistent key-value store: one store for the whole run, chosen by the
// application at start-up. Until one is set, a memory store serves.
#include "engine/key_value_store.hpp"

namespace engine {

class Storage {
 public:
  static KeyValueStore& Current();
  // The application keeps the store alive for as long as it is current; null goes back to the default.
  static void SetCurrent(KeyValueStore* store);
};

}  // namespace engine
