#pragma once
// Records addressed by a stable index: they live in fixed chunks that never move, so a pointer to a
// record stays valid while the table grows. A new chunk hands out its lowest index first; a released
// record is the next one taken.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Record must have a public `std::uint32_t index`, which the table sets once.
template <typename Record>
class SlotTable {
 public:
  SlotTable() = default;
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  std::uint32_t capacity() const { return capacity_; }
  Record& operator[](std::uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }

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
