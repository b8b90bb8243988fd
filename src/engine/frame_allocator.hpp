#pragma once
// Size-binned free lists for coroutine frames, so that starting a routine in play costs no heap allocation
// once the bins have warmed up. Single-threaded, like the frame loop.
#include <cstddef>

namespace engine {

class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Deallocate(void* block, std::size_t size);
  // Blocks handed out and not yet returned, for tests.
  static std::size_t LiveBlocks();
};

}  // namespace engine
