#include "play/longest_path_search.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "core/level_loader.hpp"

namespace tenstack {

static_assert(level_limits::kMaxLanes * level_limits::kMaxDepth <= ColourBoard::kMaxCells,
              "the largest board a level may have must fit the path search");

ColourBoard::ColourBoard(int width, int height) : width_(width), height_(height) {
  if (width < 0 || height < 0 || (height > 0 && width > kMaxCells / height))
    throw std::length_error("ColourBoard: a board of more than 64 cells");
  colours_.fill(kNoColour);
}

int ColourBoard::Colour(int row, int col) const {
  if (!IsValidCoordinate(row, col)) return kNoColour;
  return colours_[static_cast<std::size_t>(row * height_ + col)];
}

void ColourBoard::SetColour(int row, int col, int colour) {
  if (!IsValidCoordinate(row, col)) return;
  colours_[static_cast<std::size_t>(row * height_ + col)] = colour < 0 ? kNoColour : colour;
}

namespace {

// A set of cells, one bit per cell, cell (row, col) at bit row * height + col. In this numbering the
// neighbour order of the search, (row-1, col), (row, col-1), (row, col+1), (row+1, col), is the order of
// increasing bit index, so walking a set from its lowest bit up tries neighbours in that order.
using Mask = std::uint64_t;

constexpr Mask Bit(int cell) { return Mask{1} << cell; }
int Count(Mask cells) { return std::popcount(cells); }
int Lowest(Mask cells) { return std::countr_zero(cells); }

// Below this many reachable cells the plain enumeration costs less than working out any bound.
constexpr int kPlainReach = 12;
// The block bound walks the whole region; it pays only when the cheap bounds leave the end of the path
// at most this many cells short of being cut.
constexpr int kBlockGap = 3;

// The most cells a path can add after its end when the cells it may use are `opposite` cells of the other
// checker colour than the end and `same` cells of the end's own. A side step always changes the checker
// colour, so the added cells alternate other, own, other, ...: k of them take ceil(k/2) other and
// floor(k/2) own ones.
int AlternatingBound(int opposite, int same) { return opposite > same ? 2 * same + 1 : 2 * opposite; }

// Proven upper bounds on what a path can add after its end, keyed by the end and the set of cells still
// reachable from it. What a path can still do depends on nothing else: the cells it has used that are not
// in the set are cut off from the end anyway. Entries are overwritten on collision, so a miss only costs
// the work of proving the bound again. The table is allocated on first use: searches that never need it
// (small same-colour regions, the usual case in play) allocate nothing.
class BoundCache {
 public:
  static constexpr int kUnknown = ColourBoard::kMaxCells;

  int Find(int end, Mask reach) const {
    if (entries_.empty()) return kUnknown;
    const Entry& entry = entries_[Slot(end, reach)];
    return entry.end == end && entry.reach == reach ? entry.bound : kUnknown;
  }

  void Store(int end, Mask reach, int bound) {
    if (entries_.empty()) entries_.resize(kSlots);
    Entry& entry = entries_[Slot(end, reach)];
    if (entry.end == end && entry.reach == reach && entry.bound <= bound) return;
    entry = Entry{reach, static_cast<std::int8_t>(end), static_cast<std::int8_t>(bound)};
  }

 private:
  static constexpr int kSlotBits = 14;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

  struct Entry {
    Mask reach = 0;
    std::int8_t end = -1;
    std::int8_t bound = 0;
  };

  static std::size_t Slot(int end, Mask reach) {
    const Mask key = (reach ^ (static_cast<Mask>(end) * 0xD6E8FEB86659FD93ULL)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(key >> (64 - kSlotBits));
  }

  std::vector<Entry> entries_;
};

class LongestPathSearch {
 public:
  LongestPathSearch(const ColourBoard& board, int targetColour);
  std::vector<PathCell> Run(int startRow, int startCol);

 private:
  // The side neighbours of every cell of `cells`, and the cells themselves.
  Mask Spread(Mask cells) const;
  Mask Flood(Mask seed, Mask within) const;
  Mask OwnSide(int cell) const { return (evenSide_ & Bit(cell)) != 0 ? evenSide_ : oddSide_; }

  int CheapBound(int end, Mask reach) const;
  int BlockBound(int end, Mask reach) const;
  int Bound(int end, Mask reach);

  void Enter(int cell);
  void Leave(int cell);
  void Explore(int end);
  void ExplorePlain(int end, int limit);

  int height_;
  int cellCount_;
  Mask board_ = 0;
  Mask notFirstCol_ = 0;
  Mask notLastCol_ = 0;
  Mask evenSide_ = 0;
  Mask oddSide_ = 0;
  Mask target_ = 0;
  std::array<Mask, ColourBoard::kMaxCells> neighbours_{};

  Mask visited_ = 0;
  std::array<std::int8_t, ColourBoard::kMaxCells> path_{};
  std::array<std::int8_t, ColourBoard::kMaxCells> best_{};
  int length_ = 0;
  int bestLength_ = 0;
  // No path from the start can be longer: once the best path is this long the search is over.
  int rootBound_ = ColourBoard::kMaxCells;
  bool done_ = false;
  BoundCache cache_;
};

LongestPathSearch::LongestPathSearch(const ColourBoard& board, int targetColour)
    : height_(board.Height()), cellCount_(board.Width() * board.Height()) {
  for (int row = 0; row < board.Width(); ++row) {
    for (int col = 0; col < height_; ++col) {
      const int cell = row * height_ + col;
      board_ |= Bit(cell);
      if (col > 0) notFirstCol_ |= Bit(cell);
      if (col < height_ - 1) notLastCol_ |= Bit(cell);
      ((row + col) % 2 == 0 ? evenSide_ : oddSide_) |= Bit(cell);
      if (targetColour != ColourBoard::kNoColour && board.Colour(row, col) == targetColour) target_ |= Bit(cell);
    }
  }
  for (int cell = 0; cell < cellCount_; ++cell) neighbours_[static_cast<std::size_t>(cell)] = Spread(Bit(cell)) & ~Bit(cell);
}

Mask LongestPathSearch::Spread(Mask cells) const {
  Mask spread = cells | ((cells << 1) & notFirstCol_) | ((cells >> 1) & notLastCol_);
  // With one lane the height can be 64, a shift the language does not define; there is no other lane
  // to reach anyway.
  if (height_ < cellCount_) spread |= (cells << height_) | (cells >> height_);
  return spread & board_;
}

Mask LongestPathSearch::Flood(Mask seed, Mask within) const {
  Mask region = seed & within;
  for (;;) {
    const Mask grown = Spread(region) & within;
    if (grown == region) return region;
    region = grown;
  }
}

// Rules 1 to 3 for the cells `reach` (reachable, unused, of the target colour) after `end`:
// 1. The path can add only cells of `reach`: it moves through side neighbours of the target colour and
//    never reuses a cell.
// 2. Checkerboard parity (AlternatingBound).
// 3. A dead end, a cell of `reach` with at most one neighbour among `reach` and the end, can only be the
//    last cell of the path, since any other cell of it is entered from one neighbour and left to another.
//    So at most one dead end is used; the others are taken out of the count, keeping in the one whose
//    checker colour gives the larger parity bound.
int LongestPathSearch::CheapBound(int end, Mask reach) const {
  const Mask region = reach | Bit(end);
  const Mask hasLeft = (region << 1) & notFirstCol_;
  const Mask hasRight = (region >> 1) & notLastCol_;
  Mask hasUp = 0;
  Mask hasDown = 0;
  if (height_ < cellCount_) {
    hasUp = region << height_;
    hasDown = region >> height_;
  }
  const Mask twoOrMore = (hasLeft & hasRight) | (hasUp & hasDown) | ((hasLeft | hasRight) & (hasUp | hasDown));
  const Mask deadEnds = reach & ~twoOrMore;

  const Mask own = OwnSide(end);
  const int opposite = Count(reach & ~own);
  const int same = Count(reach & own);
  if (Count(deadEnds) <= 1) return AlternatingBound(opposite, same);
  const int deadOpposite = Count(deadEnds & ~own);
  const int deadSame = Count(deadEnds & own);
  int bound = 0;
  if (deadOpposite > 0) bound = AlternatingBound(opposite - deadOpposite + 1, same - deadSame);
  if (deadSame > 0) bound = std::max(bound, AlternatingBound(opposite - deadOpposite, same - deadSame + 1));
  return bound;
}

// Rule 4: blocks. Split the region (the end and `reach`) at its articulation cells into blocks, the
// pieces that stay connected when any one cell is taken away; they hang together as a tree below the
// end. A simple path that leaves a block through one of its articulation cells can never come back, so
// it passes through a chain of blocks down that tree: it enters each block at the cell that joins it to
// its parent, crosses it to the articulation cell of the next block, and ends inside the last one. Inside
// each block the checkerboard parity caps the crossing, with the entry and the exit cell fixed, and the
// stay in the last block. The bound is the best such chain.
int LongestPathSearch::BlockBound(int end, Mask reach) const {
  constexpr std::size_t kCells = ColourBoard::kMaxCells;
  const Mask region = reach | Bit(end);
  // Tarjan's depth-first walk with explicit stacks: discovery times and low points per cell.
  std::array<int, kCells> discovered{};
  std::array<int, kCells> low{};
  // For an articulation cell: the most cells of a path that starts at it and goes down into the blocks
  // hanging below it, the cell itself counted; 0 for any other cell.
  std::array<int, kCells> below{};
  std::array<int, kCells> frameCell{};
  std::array<Mask, kCells> framePending{};
  std::array<int, kCells> walked{};
  int frames = 0;
  int walkedCount = 0;
  int clock = 0;
  Mask seen = Bit(end);

  const auto push = [&](int cell) {
    const auto at = static_cast<std::size_t>(cell);
    discovered[at] = low[at] = clock++;
    frameCell[static_cast<std::size_t>(frames)] = cell;
    framePending[static_cast<std::size_t>(frames)] = neighbours_[at] & region;
    ++frames;
  };
  // The longest path through `block` from its entry cell, down into what hangs below it.
  const auto blockPath = [&](Mask block, int entry) {
    const Mask own = OwnSide(entry);
    const int ownCount = Count(block & own);
    const int otherCount = Count(block) - ownCount;
    int most = 1 + AlternatingBound(otherCount, ownCount - 1);
    for (Mask exits = block & ~Bit(entry); exits != 0; exits &= exits - 1) {
      const int exit = Lowest(exits);
      const int hanging = below[static_cast<std::size_t>(exit)];
      if (hanging == 0) continue;
      // From entry to exit the cells alternate; with both on one side the crossing has one cell more of
      // that side than of the other.
      const int crossing = (own & Bit(exit)) != 0 ? 2 * std::min(ownCount - 1, otherCount) + 1
                                                  : 2 * std::min(ownCount, otherCount);
      most = std::max(most, crossing + hanging - 1);
    }
    return most;
  };

  push(end);
  while (frames > 0) {
    const auto top = static_cast<std::size_t>(frames - 1);
    const int cell = frameCell[top];
    const auto at = static_cast<std::size_t>(cell);
    if (framePending[top] != 0) {
      const int next = Lowest(framePending[top]);
      framePending[top] &= framePending[top] - 1;
      if ((seen & Bit(next)) != 0) {
        low[at] = std::min(low[at], discovered[static_cast<std::size_t>(next)]);
      } else {
        seen |= Bit(next);
        walked[static_cast<std::size_t>(walkedCount++)] = next;
        push(next);
      }
      continue;
    }
    --frames;
    if (frames == 0) break;
    const int parent = frameCell[static_cast<std::size_t>(frames - 1)];
    const auto parentAt = static_cast<std::size_t>(parent);
    low[parentAt] = std::min(low[parentAt], low[at]);
    if (low[at] < discovered[parentAt]) continue;
    // The parent separates `cell` and everything walked after it from the rest: that is one block.
    Mask block = Bit(parent);
    int member = 0;
    do {
      member = walked[static_cast<std::size_t>(--walkedCount)];
      block |= Bit(member);
    } while (member != cell);
    below[parentAt] = std::max(below[parentAt], blockPath(block, parent));
  }
  return below[static_cast<std::size_t>(end)] - 1;
}

// The cells a path can still add after `end`, as tight as is worth proving against the best path so far.
int LongestPathSearch::Bound(int end, Mask reach) {
  int bound = CheapBound(end, reach);
  if (length_ + bound <= bestLength_) return bound;
  bound = std::min(bound, cache_.Find(end, reach));
  if (length_ + bound <= bestLength_) return bound;
  if (length_ + bound - bestLength_ <= kBlockGap) {
    const int blocks = BlockBound(end, reach);
    if (blocks < bound) {
      bound = blocks;
      cache_.Store(end, reach, bound);
    }
  }
  return bound;
}

void LongestPathSearch::Enter(int cell) {
  path_[static_cast<std::size_t>(length_++)] = static_cast<std::int8_t>(cell);
  visited_ |= Bit(cell);
  // Only a strictly longer path replaces the best: among the longest the first one found stays.
  if (length_ > bestLength_) {
    std::copy_n(path_.begin(), length_, best_.begin());
    bestLength_ = length_;
    done_ = bestLength_ >= rootBound_;
  }
}

void LongestPathSearch::Leave(int cell) {
  --length_;
  visited_ &= ~Bit(cell);
}

// Every cut below is of a branch whose paths are at most as long as the best path already found; since
// the best is replaced only by a strictly longer path, the plain enumeration would find nothing there to
// take, and skipping it changes nothing. Hence every test is "at most the best", never "less than".
void LongestPathSearch::Explore(int end) {
  if (done_) return;
  const Mask open = target_ & ~visited_;
  const Mask next = neighbours_[static_cast<std::size_t>(end)] & open;
  if (next == 0) return;
  const Mask reach = Flood(next, open);
  const int reachCount = Count(reach);
  if (length_ + reachCount <= bestLength_) return;
  if (reachCount <= kPlainReach) {
    ExplorePlain(end, length_ + reachCount);
    return;
  }
  const int bound = Bound(end, reach);
  if (length_ + bound <= bestLength_) return;
  for (Mask rest = next; rest != 0; rest &= rest - 1) {
    const int cell = Lowest(rest);
    Enter(cell);
    Explore(cell);
    Leave(cell);
    // The remaining neighbours cannot lead past the bound, which the best path now reaches.
    if (done_ || bestLength_ >= length_ + bound) break;
  }
  // Whatever was not cut is now known: no path from here beats the best.
  cache_.Store(end, reach, std::min(bound, bestLength_ - length_));
}

// The enumeration itself, for small regions; `limit` bounds the length of every path below.
void LongestPathSearch::ExplorePlain(int end, int limit) {
  for (Mask rest = neighbours_[static_cast<std::size_t>(end)] & target_ & ~visited_; rest != 0; rest &= rest - 1) {
    const int cell = Lowest(rest);
    Enter(cell);
    ExplorePlain(cell, limit);
    Leave(cell);
    if (done_ || bestLength_ >= limit) return;
  }
}

std::vector<PathCell> LongestPathSearch::Run(int startRow, int startCol) {
  const int start = startRow * height_ + startCol;
  Enter(start);
  const Mask open = target_ & ~visited_;
  const Mask reach = Flood(neighbours_[static_cast<std::size_t>(start)] & open, open);
  // Rule 6: the bound at the start ends the search as soon as a path reaches it.
  rootBound_ = 1 + (Count(reach) <= kPlainReach ? Count(reach)
                                                 : std::min(CheapBound(start, reach), BlockBound(start, reach)));
  done_ = bestLength_ >= rootBound_;
  Explore(start);

  std::vector<PathCell> path;
  path.reserve(static_cast<std::size_t>(bestLength_));
  for (int i = 0; i < bestLength_; ++i) {
    const int cell = best_[static_cast<std::size_t>(i)];
    path.push_back(PathCell{cell / height_, cell % height_});
  }
  return path;
}

}  // namespace

std::vector<PathCell> FindLongestPath(const ColourBoard& board, int targetColour, int startRow, int startCol) {
  if (!board.IsValidCoordinate(startRow, startCol)) return {};
  return LongestPathSearch(board, targetColour).Run(startRow, startCol);
}

}  // namespace tenstack
