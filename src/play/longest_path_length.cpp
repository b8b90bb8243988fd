#include "play/longest_path_length.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tenstack {

// The sweep visits the cells line by line, across the board's shorter side. Between two cells the swept
// part of a path is a set of pieces, each leaving the swept cells through one or two "plugs": the links
// still open across the frontier, one slot per column for links going down into the next line plus one
// slot for the link going right into the next cell. A slot holds
//   kNone  no link;
//   kOpen  one end of a piece whose other end is a kClose further along the frontier;
//   kClose the other end of such a piece (the pieces nest like brackets, since they cannot cross);
//   kTail  the one open end of a piece whose other end is an end of the whole path: the start cell or
//          the path's free end.
// A state is the frontier's slots and whether the free end has been placed; its value is the most cells
// the swept part can have used to reach it. When a cell ends the last piece, a whole path is counted.
namespace {

constexpr std::uint32_t kNone = 0;
constexpr std::uint32_t kOpen = 1;
constexpr std::uint32_t kClose = 2;
constexpr std::uint32_t kTail = 3;

constexpr int kMaxSlots = 9;  // a frontier of at most 8 columns, plus the slot of the link to the right
constexpr std::uint32_t kFreeEndPlaced = std::uint32_t{1} << (2 * kMaxSlots);

std::uint32_t Slot(std::uint32_t slots, int at) { return (slots >> (2 * at)) & 3U; }
std::uint32_t WithSlot(std::uint32_t slots, int at, std::uint32_t plug) {
  return (slots & ~(3U << (2 * at))) | (plug << (2 * at));
}

// The slot of the other bracket of the piece whose kOpen or kClose is at `at`.
int Partner(std::uint32_t slots, int at, int slotCount) {
  const int step = Slot(slots, at) == kOpen ? 1 : -1;
  int depth = 0;
  for (int i = at; i >= 0 && i < slotCount; i += step) {
    const std::uint32_t plug = Slot(slots, i);
    if (plug == kOpen) depth += step;
    if (plug == kClose) depth -= step;
    if (depth == 0) return i;
  }
  return at;  // unreachable for a well-formed frontier
}

// The states of one step and the best value of each, in a small open-addressed table that stays in the
// processor's cache (a sweep of a 7 x 8 board holds about 1,600 states at most); `mark` tells which
// entries belong to the current step, so that starting a step clears nothing.
class StateSet {
 public:
  void Clear() {
    ++step_;
    count_ = 0;
  }
  void Offer(std::uint32_t state, int value) {
    if (2 * (count_ + 1) > capacity_) Grow();
    std::size_t at = Home(state);
    while (marks_[at] == step_) {
      Entry& entry = entries_[slots_[at]];
      if (entry.state == state) {
        entry.value = std::max(entry.value, static_cast<std::int8_t>(value));
        return;
      }
      at = (at + 1) & (capacity_ - 1);
    }
    Place(at, Entry{state, static_cast<std::int8_t>(value)});
  }
  std::size_t Size() const { return count_; }
  std::uint32_t State(std::size_t i) const { return entries_[i].state; }
  int Value(std::size_t i) const { return entries_[i].value; }

 private:
  struct Entry {
    std::uint32_t state;
    std::int8_t value;
  };

  std::size_t Home(std::uint32_t state) const {
    return static_cast<std::size_t>((state * 0x9E3779B1U) >> (32 - bits_));
  }
  void Place(std::size_t at, Entry entry) {
    marks_[at] = step_;
    slots_[at] = static_cast<std::uint32_t>(count_);
    entries_[count_++] = entry;
  }
  // Twice the slots, the states of this step placed again.
  void Grow() {
    bits_ = capacity_ == 0 ? 12 : bits_ + 1;
    capacity_ = std::size_t{1} << bits_;
    std::vector<Entry> entries(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count_));
    slots_.assign(capacity_, 0);
    marks_.assign(capacity_, 0);
    entries_.resize(capacity_ / 2);
    step_ = 1;
    count_ = 0;
    for (const Entry& entry : entries) {
      std::size_t at = Home(entry.state);
      while (marks_[at] == step_) at = (at + 1) & (capacity_ - 1);
      Place(at, entry);
    }
  }

  int bits_ = 0;
  std::size_t capacity_ = 0;
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> marks_;
  std::uint32_t step_ = 1;
  std::vector<Entry> entries_;
  std::size_t count_ = 0;
};

class FrontierSweep {
 public:
  FrontierSweep(const ColourBoard& board, int targetColour, int startRow, int startCol, int known);
  int Run(StateSet& current, StateSet& next);

 private:
  bool Usable(int line, int column) const {
    return line < lines_ && column < columns_ &&
           usable_[static_cast<std::size_t>(line * columns_ + column)];
  }
  void Sweep(int line, int column, std::uint32_t state, int value, StateSet& next);
  void Offer(std::uint32_t slots, bool freeEnd, int value, StateSet& next) const;
  void EndPiece(std::uint32_t slots, int at, bool freeEnd, int value, StateSet& next);
  void CountPath(std::uint32_t rest, int value) {
    if (rest == 0) best_ = std::max(best_, value);
  }

  int lines_ = 0;
  int columns_ = 0;
  int startLine_ = 0;
  int startColumn_ = 0;
  std::array<bool, ColourBoard::kMaxCells> usable_{};
  // Set while one cell is swept: where its links down and right go.
  int down_ = 0;
  int right_ = 0;
  // The slots of those links that lead off the board or into a cell the path may not use.
  std::uint32_t closedPlugs_ = 0;
  // The usable cells after the one being swept: a state that cannot pass the best path even with all
  // of them is dropped.
  int usableAfter_ = 0;
  int best_ = 1;
};

FrontierSweep::FrontierSweep(const ColourBoard& board, int targetColour, int startRow, int startCol, int known)
    : best_(std::max(known, 1)) {
  // Lines across the longer side, so the frontier is the shorter one (at most 8 cells for 64).
  const bool byLane = board.Height() <= board.Width();
  lines_ = byLane ? board.Width() : board.Height();
  columns_ = byLane ? board.Height() : board.Width();
  startLine_ = byLane ? startRow : startCol;
  startColumn_ = byLane ? startCol : startRow;
  for (int line = 0; line < lines_; ++line) {
    for (int column = 0; column < columns_; ++column) {
      const int colour = byLane ? board.Colour(line, column) : board.Colour(column, line);
      const bool start = line == startLine_ && column == startColumn_;
      const bool usable = start || (colour != ColourBoard::kNoColour && colour == targetColour);
      usable_[static_cast<std::size_t>(line * columns_ + column)] = usable;
      usableAfter_ += usable ? 1 : 0;
    }
  }
}

// A state for the next cell, unless one of the new links leads off the board or into a cell the path
// may not use.
void FrontierSweep::Offer(std::uint32_t slots, bool freeEnd, int value, StateSet& next) const {
  if (value + usableAfter_ <= best_) return;
  if ((slots & closedPlugs_) != 0) return;
  next.Offer(slots | (freeEnd ? kFreeEndPlaced : 0U), value);
}

// The cell is an end of the path and takes the one link that reaches it, at slot `at` of `slots`.
void FrontierSweep::EndPiece(std::uint32_t slots, int at, bool freeEnd, int value, StateSet& next) {
  const std::uint32_t plug = Slot(slots, at);
  const std::uint32_t rest = WithSlot(WithSlot(slots, down_, kNone), right_, kNone);
  if (plug == kTail) {
    CountPath(rest, value);
    return;
  }
  Offer(WithSlot(rest, Partner(slots, at, columns_ + 1), kTail), freeEnd, value, next);
}

void FrontierSweep::Sweep(int line, int column, std::uint32_t state, int value, StateSet& next) {
  const bool freeEnd = (state & kFreeEndPlaced) != 0;
  const std::uint32_t slots = state & (kFreeEndPlaced - 1);
  const std::uint32_t left = Slot(slots, down_);
  const std::uint32_t up = Slot(slots, right_);
  const std::uint32_t rest = WithSlot(WithSlot(slots, down_, kNone), right_, kNone);
  const int with = value + 1;

  if (!Usable(line, column)) {
    if (left == kNone && up == kNone) Offer(rest, freeEnd, value, next);
    return;
  }
  // The cell as an end of the path: the start always, another cell once as the free end.
  const bool start = line == startLine_ && column == startColumn_;
  if (start || !freeEnd) {
    const bool placesFreeEnd = freeEnd || !start;
    if (left == kNone && up == kNone) {
      Offer(WithSlot(rest, down_, kTail), placesFreeEnd, with, next);
      Offer(WithSlot(rest, right_, kTail), placesFreeEnd, with, next);
    } else if (left == kNone || up == kNone) {
      EndPiece(slots, left != kNone ? down_ : right_, placesFreeEnd, with, next);
    }
  }
  if (start) return;

  // The cell left out of the path, or passed through.
  if (left == kNone && up == kNone) {
    Offer(rest, freeEnd, value, next);
    Offer(WithSlot(WithSlot(rest, down_, kOpen), right_, kClose), freeEnd, with, next);
    return;
  }
  if (left == kNone || up == kNone) {
    const std::uint32_t plug = left != kNone ? left : up;
    Offer(WithSlot(rest, down_, plug), freeEnd, with, next);
    Offer(WithSlot(rest, right_, plug), freeEnd, with, next);
    return;
  }
  // Two links meet: the pieces join.
  const int slotCount = columns_ + 1;
  if (left == kOpen && up == kClose) return;  // one piece closing on itself: a loop
  if (left == kTail && up == kTail) {
    CountPath(rest, with);
    return;
  }
  if (left == kClose && up == kOpen) {
    Offer(rest, freeEnd, with, next);
    return;
  }
  // The far end of one of the two pieces takes the place of the joined end: a tail stays a tail, and of
  // two opening (closing) ends the far end of the inner piece becomes the opening (closing) one.
  std::uint32_t plug = kTail;
  int far = 0;
  if (left == kTail || up == kTail) {
    far = Partner(slots, left == kTail ? right_ : down_, slotCount);
  } else if (left == kOpen) {
    plug = kOpen;
    far = Partner(slots, right_, slotCount);
  } else {
    plug = kClose;
    far = Partner(slots, down_, slotCount);
  }
  Offer(WithSlot(rest, far, plug), freeEnd, with, next);
}

int FrontierSweep::Run(StateSet& current, StateSet& next) {
  current.Clear();
  current.Offer(0, 0);
  const std::uint32_t lineSlots = (std::uint32_t{1} << (2 * (columns_ + 1))) - 1;
  for (int line = 0; line < lines_; ++line) {
    for (int column = 0; column < columns_; ++column) {
      usableAfter_ -= Usable(line, column) ? 1 : 0;
      down_ = column;
      right_ = column + 1;
      closedPlugs_ = (Usable(line + 1, column) ? 0U : 3U << (2 * down_)) |
                     (Usable(line, column + 1) ? 0U : 3U << (2 * right_));
      next.Clear();
      for (std::size_t i = 0; i < current.Size(); ++i) Sweep(line, column, current.State(i), current.Value(i), next);
      std::swap(current, next);
    }
    // The next line starts with no link from its left; the slot of the link right of the last column is
    // empty, since nothing leads off the board.
    next.Clear();
    for (std::size_t i = 0; i < current.Size(); ++i) {
      const std::uint32_t state = current.State(i);
      next.Offer(((state << 2) & lineSlots) | (state & kFreeEndPlaced), current.Value(i));
    }
    std::swap(current, next);
  }
  return best_;
}

}  // namespace

int LongestPathLength(const ColourBoard& board, int targetColour, int startRow, int startCol, int known) {
  if (!board.IsValidCoordinate(startRow, startCol)) return 0;
  thread_local StateSet current;
  thread_local StateSet next;
  return FrontierSweep(board, targetColour, startRow, startCol, known).Run(current, next);
}

}  // namespace tenstack
