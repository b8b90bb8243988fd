/*
 * Creates a thread's numbers on its first call; they last until it exits.
 */
#include "core/level_numbers.hpp"

namespace tenstack {

LevelNumbers& LevelNumbers::Current() {
  thread_local LevelNumbers numbers;
  return numbers;
}

}  // namespace tenstack
