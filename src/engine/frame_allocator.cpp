/*
 * Recycles freed blocks through per-thread lists, one for each bin size, and asks the heap when a
 * list is empty. Requests above the largest bin bypass the lists both ways. The bin is worked out
 * from the size alone, so a block must come back with the size it was requested with.
 */
#include "engine/frame_allocator.hpp"

#include <array>
#include <new>

namespace engine {

namespace {
constexpr std::array<std::size_t, 6> kBinSizes{64, 128, 256, 512, 1024, 2048};

// The link is stored in the freed block itself, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};

struct Bins {
  std::array<FreeBlock*, kBinSizes.size()> heads{};
  std::size_t live = 0;
  ~Bins() {
    for (auto*& head : heads)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

Bins& TheBins() {
  thread_local Bins bins;
  return bins;
}

int BinFor(std::size_t size) {
  for (std::size_t i = 0; i < kBinSizes.size(); ++i)
    if (size <= kBinSizes[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
  Bins& bins = TheBins();
  ++bins.live;
  int bin = BinFor(size);
  if (bin < 0) return ::operator new(size);
  FreeBlock*& head = bins.heads[static_cast<std::size_t>(bin)];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  // Takes the whole bin size: a block first asked for 70 bytes may later serve 128.
  return ::operator new(kBinSizes[static_cast<std::size_t>(bin)]);
}

void FrameAllocator::Deallocate(void* block, std::size_t size) {
  Bins& bins = TheBins();
  --bins.live;
  int bin = BinFor(size);
  if (bin < 0) {
    ::operator delete(block);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  free->next = bins.heads[static_cast<std::size_t>(bin)];
  bins.heads[static_cast<std::size_t>(bin)] = free;
}

std::size_t FrameAllocator::LiveBlocks() { return TheBins().live; }

}  // namespace engine
