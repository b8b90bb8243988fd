#pragma once
// Records addressed by a stable index: they live in fixed chunks that never move, so a pointer to a
// record stays valid while the table grows. A new chunk hands out its lowest index first; a released
// record is the next one taken.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The index that names no record: an empty handle, the end of a list of records.
inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

// A record as it was when the handle was made: it goes stale once the record is given back.
struct SlotHandle {
  std::uint32_t index = kNoSlot;
  std::uint32_t generation = 0;
  friend bool operator==(const SlotHandle&, const SlotHandle&) = default;
};

// Record must have a public `std::uint32_t index`, which the table sets once, and a public
// `std::uint32_t generation` and `bool inUse`, which its user keeps: bump the generation on release.
template <typename Record>
class SlotTable {
 public:
  SlotTable() = default;
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  std::uint32_t capacity() const { return capacity_; }
  Record& operator[](std::uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }

  // The record the handle names, or null when it is empty or stale.
  Record* Lookup(SlotHandle handle) const {
    if (handle.index >= capacity_) return nullptr;
    Record& record = (*this)[handle.index];
    return record.inUse && record.generation == handle.generation ? &record : nullptr;
  }
  static SlotHandle HandleOf(const Record& record) { return {record.index, record.generation}; }

  // A free record; its fields are as its last user left them.
  Record& Take() {
    if (freeList_.empty()) Grow();
    std::uint32_t index = freeList_.back();
    freeList_.pop_back();
    return (*this)[index];
  }
  void Give(const Record& record) { freeList_.push_back(record.index); }

 private:
  static constexpr std::uint32_t kChunk = 256;

  void Grow() {
    chunks_.push_back(std::make_unique<Record[]>(kChunk));
    Record* chunk = chunks_.back().get();
    for (std::uint32_t i = 0; i < kChunk; ++i) {
      chunk[i].index = capacity_ + i;
      freeList_.push_back(capacity_ + kChunk - 1 - i);
    }
    capacity_ += kChunk;
  }

  std::vector<std::unique_ptr<Record[]>> chunks_;
  std::vector<std::uint32_t> freeList_;
  std::uint32_t capacity_ = 0;
};

}  // namespace engine
