#include "play/longest_path_search.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "core/level_loader.hpp"
#include "engine/log.hpp"
#include "play/longest_path_length.hpp"

namespace tenstack {

static_assert(level_limits::kMaxLanes * level_limits::kMaxDepth <= ColourBoard::kMaxCells,
              "the largest board a level may have must fit the path search");

ColourBoard::ColourBoard(int width, int height) : width_(width), height_(height) {
  colours_.fill(kNoColour);
  if (width >= 0 && height >= 0 && (height == 0 || width <= kMaxCells / height)) return;
  // No level gets here (see the static_assert above): a caller passed the wrong sizes.
  engine::Log::Write("ColourBoard: a board of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is not one of 0 to 64 cells; the search sees an empty board");
  width_ = 0;
  height_ = 0;
}

int ColourBoard::Colour(int row, int col) const {
  if (!IsValidCoordinate(row, col)) return kNoColour;
  return colours_[static_cast<std::size_t>(row * height_ + col)];
}

void ColourBoard::SetColour(int row, int col, int colour) {
  if (!IsValidCoordinate(row, col)) return;
  colours_[static_cast<std::size_t>(row * height_ + col)] = colour < 0 ? kNoColour : colour;
}

// How the search stays fast while giving the enumeration's answer: it walks the paths in the very same
// order, and at each path end it bounds how many cells the path could still add. A branch whose paths are
// all at most as long as the best path found so far is cut: the enumeration would find nothing there to
// take, since the best is replaced only by a strictly longer path, so skipping it changes nothing. Hence
// every cut tests "at most the best", never "less than". The bounds, cheapest first, are reach, parity
// and dead ends (CheapBound), blocks (BlockBound) and links (LinkBound); proven bounds are kept
// (BoundCache), and the search stops once the best path is as long as the bound at the start.
//
// On boards of almost one colour the bounds can stay a cell or two above the truth for tens of thousands
// of path ends: the longest path is found early and the rest of the time goes into proving that none is
// longer. A search whose best path has not grown for SweepLimits::exploresBeforeSweep path ends therefore
// asks the frontier sweep (LongestPathLength) for the exact length. From then on it cuts every branch that
// cannot reach that length, even one that could still beat the best path so far: the answer, the first
// path of the greatest length in the enumeration's order, lies in no such branch. And it stops at the first
// path of that length. The time then goes into early turns that lead nowhere: a branch that runs long has the
// present path asked from the start down, each prefix by a sweep of the cells left to it, and the walk
// backs out of the shallowest one that cannot reach the length. A prefix known to reach it is not asked
// again, and neither is the last way on from one: the ways before it did not lead there.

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
// The block and link bounds walk the whole region; they pay only when the cheaper bounds leave the path
// at most this many cells short of being cut.
constexpr int kProofGap = 3;

// The most cells a path can add after its end when the cells it may use are `opposite` cells of the other
// checker colour than the end and `same` cells of the end's own. A side step always changes the checker
// colour, so the added cells alternate other, own, other, ...: k of them take ceil(k/2) other and
// floor(k/2) own ones.
int AlternatingBound(int opposite, int same) { return opposite > same ? 2 * same + 1 : 2 * opposite; }

// Cache: proven upper bounds on what a path can add after its end, keyed by the end and the set of cells
// still reachable from it. What a path can still do depends on nothing else: the cells it has used that are
// not in the set are cut off from the end anyway. Entries are overwritten on collision, so a miss only costs
// the work of proving the bound again. The table costs more to set up than a short search takes, so it is
// allocated only once a search has offered it kStoresBeforeTable bounds; the usual searches of play, on
// small same-colour regions, never allocate it.
class BoundCache {
 public:
  static constexpr int kUnknown = ColourBoard::kMaxCells;

  int Find(int end, Mask reach) const {
    if (entries_.empty()) return kUnknown;
    const Entry& entry = entries_[Slot(end, reach)];
    return entry.end == end && entry.reach == reach ? entry.bound : kUnknown;
  }

  void Store(int end, Mask reach, int bound) {
    if (entries_.empty()) {
      if (++offered_ < kStoresBeforeTable) return;
      entries_.resize(kSlots);
    }
    Entry& entry = entries_[Slot(end, reach)];
    if (entry.end == end && entry.reach == reach && entry.bound <= bound) return;
    entry = Entry{reach, static_cast<std::int8_t>(end), static_cast<std::int8_t>(bound)};
  }

 private:
  static constexpr int kStoresBeforeTable = 64;
  static constexpr int kSlotBits = 12;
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

  int offered_ = 0;
  std::vector<Entry> entries_;
};

class LongestPathSearch {
 public:
  LongestPathSearch(const ColourBoard& board, int targetColour, SweepLimits limits);
  LongestPathSearch(const LongestPathSearch&) = delete;
  LongestPathSearch& operator=(const LongestPathSearch&) = delete;
  std::vector<PathCell> Run(int startRow, int startCol);

 private:
  // The side neighbours of every cell of `cells`, and the cells themselves.
  Mask Spread(Mask cells) const;
  Mask Flood(Mask seed, Mask within) const;
  Mask Neighbours(int cell) const { return Spread(Bit(cell)) & ~Bit(cell); }
  Mask OwnSide(int cell) const { return (evenSide_ & Bit(cell)) != 0 ? evenSide_ : oddSide_; }

  int CheapBound(int end, Mask reach) const;
  int BlockBound(int end, Mask reach) const;
  int LinkBound(int end, Mask reach, int enough) const;
  int Bound(int end, Mask reach);

  // A branch whose paths are all at most this long is cut: at most the best so far, or, once the exact
  // length is known, short of it.
  int Enough() const { return exactLength_ ? std::max(bestLength_, rootBound_ - 1) : bestLength_; }
  void LearnExactLength();
  // Whether the first `depth` cells of the path, ending at `end` with `reach` still open, can still lead to
  // the exact length, by a sweep of the cells not on them from `end`; the answer is kept in the cache.
  bool CanReachExactLength(int end, Mask reach, int depth);
  // Once the exact length is learnt deep in the walk: the shallowest prefix of the present path that cannot
  // reach it, asked from the start down, so that the walk backs out of it at once instead of asking every
  // level on its way back up.
  void FindStrandedPrefix();
  bool PrefixCanReachExactLength(int depth);

  void Enter(int cell);
  void Leave(int cell);
  void Explore(int end);
  void ExplorePlain(int end, int limit);

  const ColourBoard& colours_;
  SweepLimits limits_;
  int targetColour_;
  int startRow_ = 0;
  int startCol_ = 0;
  int explores_ = 0;
  // The count of path ends explored when the best path last grew.
  int improvedAt_ = 0;
  // Whether rootBound_ is the exact length of the longest path rather than a bound.
  bool exactLength_ = false;
  int height_;
  // With one lane the height can be 64, a shift the language does not define; there is no other lane to
  // reach anyway.
  bool severalLanes_;
  Mask board_ = 0;
  Mask notFirstCol_ = 0;
  Mask notLastCol_ = 0;
  Mask evenSide_ = 0;
  Mask oddSide_ = 0;
  Mask target_ = 0;

  Mask visited_ = 0;
  std::array<std::int8_t, ColourBoard::kMaxCells> path_{};
  std::array<std::int8_t, ColourBoard::kMaxCells> best_{};
  // By depth (path length): the neighbours of the path's cell at that depth not tried yet, and the count of
  // path ends explored when that cell was entered.
  std::array<Mask, ColourBoard::kMaxCells + 1> untried_{};
  std::array<int, ColourBoard::kMaxCells + 1> enteredAt_{};
  // The first this many cells of the path are known to lead to the exact length.
  int confirmedDepth_ = 0;
  // While non-zero, the prefix of this length is known not to reach the exact length: the walk backs out
  // of it.
  int strandedDepth_ = 0;
  int length_ = 0;
  int bestLength_ = 0;
  // No path from the start can be longer: once the best path is this long the search is over.
  int rootBound_ = ColourBoard::kMaxCells;
  bool done_ = false;
  BoundCache cache_;
};

LongestPathSearch::LongestPathSearch(const ColourBoard& board, int targetColour, SweepLimits limits)
    : colours_(board), limits_(limits), targetColour_(targetColour), height_(board.Height()), severalLanes_(board.Width() > 1) {
  // One lane's cells as they sit in the first lane, and those of them in even columns.
  const Mask lane = height_ >= 64 ? ~Mask{0} : Bit(height_) - 1;
  const Mask evenColumns = lane & 0x5555555555555555ULL;
  for (int row = 0; row < board.Width(); ++row) {
    const int first = row * height_;
    board_ |= lane << first;
    notFirstCol_ |= (lane & ~Mask{1}) << first;
    notLastCol_ |= (lane >> 1) << first;
    evenSide_ |= (row % 2 == 0 ? evenColumns : lane & ~evenColumns) << first;
    if (targetColour == ColourBoard::kNoColour) continue;
    for (int col = 0; col < height_; ++col)
      if (board.Colour(row, col) == targetColour) target_ |= Bit(first + col);
  }
  oddSide_ = board_ & ~evenSide_;
}

Mask LongestPathSearch::Spread(Mask cells) const {
  Mask spread = cells | ((cells << 1) & notFirstCol_) | ((cells >> 1) & notLastCol_);
  if (severalLanes_) spread |= (cells << height_) | (cells >> height_);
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

// The cheap bounds on what a path can add after `end`, given `reach`, the unused target-colour cells
// reachable from it:
// - Reach: the path can add only cells of `reach`, since it moves through side neighbours of the target
//   colour and never reuses a cell (Explore tests this one on its own, before anything else).
// - Parity: the added cells alternate between the checker colours (AlternatingBound).
// - Dead ends: a cell of `reach` with at most one neighbour among `reach` and the end can only be the
//   last cell of the path, since any other cell of a path is entered from one neighbour and left to
//   another. So at most one dead end is used; the others are taken out of the parity count, keeping in
//   the one whose checker colour gives the larger bound.
int LongestPathSearch::CheapBound(int end, Mask reach) const {
  const Mask region = reach | Bit(end);
  // The cells whose neighbour on each side lies in the region.
  const Mask nearerInRegion = (region << 1) & notFirstCol_;
  const Mask deeperInRegion = (region >> 1) & notLastCol_;
  Mask previousLaneInRegion = 0;
  Mask nextLaneInRegion = 0;
  if (severalLanes_) {
    previousLaneInRegion = region << height_;
    nextLaneInRegion = region >> height_;
  }
  const Mask twoOrMore = (nearerInRegion & deeperInRegion) | (previousLaneInRegion & nextLaneInRegion) |
                         ((nearerInRegion | deeperInRegion) & (previousLaneInRegion | nextLaneInRegion));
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

// Blocks: split the region (the end and `reach`) at its articulation cells into blocks, the
// pieces that stay connected when any one cell is taken away; they hang together as a tree below the
// end. A simple path that leaves a block through one of its articulation cells can never come back, so
// it passes through a chain of blocks down that tree: it enters each block at the cell that joins it to
// its parent, crosses it to the articulation cell of the next block, and ends inside the last one. Inside
// each block the checkerboard parity caps the crossing, with the entry and the exit cell fixed, and the
// stay in the last block. The bound is the best such chain.
int LongestPathSearch::BlockBound(int end, Mask reach) const {
  constexpr std::size_t kCells = ColourBoard::kMaxCells;
  const Mask region = reach | Bit(end);
  // Tarjan's depth-first walk with an explicit stack of frames: discovery times and low points per cell,
  // and for each cell the cells discovered before it, which is how a block is cut off the walked cells.
  std::array<int, kCells> discovered;
  std::array<int, kCells> low;
  std::array<Mask, kCells> earlier;
  std::array<int, kCells> frameCell;
  std::array<Mask, kCells> framePending;
  // For the articulation cells in `hangs`: the most cells of a path that starts at the cell and goes down
  // into the blocks hanging below it, the cell itself counted.
  std::array<int, kCells> below;
  Mask hangs = 0;
  Mask seen = 0;
  // Walked cells not yet given to a block.
  Mask open = 0;
  int frames = 0;
  int clock = 0;

  const auto push = [&](int cell) {
    const auto at = static_cast<std::size_t>(cell);
    discovered[at] = low[at] = clock++;
    earlier[at] = seen;
    seen |= Bit(cell);
    open |= Bit(cell);
    frameCell[static_cast<std::size_t>(frames)] = cell;
    framePending[static_cast<std::size_t>(frames)] = Neighbours(cell) & region;
    ++frames;
  };
  // The longest path through `block` from its entry cell, down into what hangs below it.
  const auto blockPath = [&](Mask block, int entry) {
    const Mask own = OwnSide(entry);
    const int ownCount = Count(block & own);
    const int otherCount = Count(block) - ownCount;
    int most = 1 + AlternatingBound(otherCount, ownCount - 1);
    for (Mask exits = block & hangs & ~Bit(entry); exits != 0; exits &= exits - 1) {
      const int exit = Lowest(exits);
      // From entry to exit the cells alternate; with both on one side the crossing has one cell more of
      // that side than of the other.
      const int crossing = (own & Bit(exit)) != 0 ? 2 * std::min(ownCount - 1, otherCount) + 1
                                                  : 2 * std::min(ownCount, otherCount);
      most = std::max(most, crossing + below[static_cast<std::size_t>(exit)] - 1);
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
    // The parent separates `cell` and the open cells walked after it from the rest: that is one block.
    const Mask block = (open & ~earlier[at]) | Bit(parent);
    open &= earlier[at];
    const int path = blockPath(block, parent);
    below[parentAt] = (hangs & Bit(parent)) != 0 ? std::max(below[parentAt], path) : path;
    hangs |= Bit(parent);
  }
  return below[static_cast<std::size_t>(end)] - 1;
}

// Links: every cell of a path is linked to at most two neighbours on it, its end to one, and the
// path adds one cell per link. So the path adds at most as many cells as the largest set of links between
// neighbouring cells of the region (the end and `reach`) in which no cell has more links than that: a
// largest flow through the checker graph, from the even to the odd cells, found by augmenting paths. This
// sees what parity alone misses, such as a cell that all its neighbours need as one of their two links.
// Returns BoundCache::kUnknown as soon as `enough` links are found, which proves nothing worth having.
int LongestPathSearch::LinkBound(int end, Mask reach, int enough) const {
  const Mask region = reach | Bit(end);
  std::array<Mask, ColourBoard::kMaxCells> linked{};
  // Cells with fewer links than they may have.
  Mask spare = region;
  const auto relink = [&](int a, int b) {
    linked[static_cast<std::size_t>(a)] ^= Bit(b);
    linked[static_cast<std::size_t>(b)] ^= Bit(a);
    for (const int cell : {a, b}) {
      const bool full = Count(linked[static_cast<std::size_t>(cell)]) >= (cell == end ? 1 : 2);
      spare = full ? spare & ~Bit(cell) : spare | Bit(cell);
    }
  };
  // One more link from the even cell `from`, making room at a full neighbour by moving one of its links
  // elsewhere; `seen` keeps the search from walking any cell twice.
  const auto augment = [&](const auto& self, int from, Mask& seen) -> bool {
    const Mask options = Neighbours(from) & region & ~linked[static_cast<std::size_t>(from)] & ~seen;
    if ((options & spare) != 0) {
      relink(from, Lowest(options & spare));
      return true;
    }
    seen |= options;
    for (Mask rest = options; rest != 0; rest &= rest - 1) {
      const int to = Lowest(rest);
      for (Mask others = linked[static_cast<std::size_t>(to)] & ~seen; others != 0; others &= others - 1) {
        const int other = Lowest(others);
        seen |= Bit(other);
        if (self(self, other, seen)) {
          relink(other, to);
          relink(from, to);
          return true;
        }
      }
    }
    return false;
  };

  // A cell from which no cell with room can be reached never reaches one later: after an augmentation
  // along some path, a new route from it would have to meet that path, which led on to room before. So
  // every cell a failed search walked stays out of every later search, and one pass over the even cells
  // finds the largest flow.
  Mask dead = 0;
  int links = 0;
  for (Mask rest = region & evenSide_; rest != 0; rest &= rest - 1) {
    const int from = Lowest(rest);
    while ((spare & Bit(from)) != 0) {
      Mask seen = dead | Bit(from);
      if (!augment(augment, from, seen)) {
        dead = seen;
        break;
      }
      if (++links >= enough) return BoundCache::kUnknown;
    }
  }
  return links;
}

// The cells a path can still add after `end`, as tight as is worth proving against the best path so far.
int LongestPathSearch::Bound(int end, Mask reach) {
  const int enough = Enough();
  int bound = CheapBound(end, reach);
  if (length_ + bound <= enough) return bound;
  bound = std::min(bound, cache_.Find(end, reach));
  const int gap = length_ + bound - enough;
  if (gap <= 0 || gap > kProofGap) return bound;
  int proven = BlockBound(end, reach);
  if (length_ + proven > enough) proven = std::min(proven, LinkBound(end, reach, enough - length_ + 1));
  if (proven < bound) {
    bound = proven;
    cache_.Store(end, reach, bound);
  }
  return bound;
}

void LongestPathSearch::LearnExactLength() {
  // Most often the bound at the start is the exact length, and a sweep that only has to tell whether a path
  // reaches it drops far more ways than one that must beat the best path so far. Often the present path's
  // first step leads there too, and one sweep from it proves both.
  exactLength_ = true;
  if (length_ >= 2 && PrefixCanReachExactLength(2)) {
    FindStrandedPrefix();
    return;
  }
  const int reached = LongestPathLength(colours_, targetColour_, startRow_, startCol_, rootBound_ - 1);
  // Only when no path reaches the bound is the length swept for.
  const bool boundReached = reached >= rootBound_;
  if (!boundReached)
    rootBound_ = bestLength_ >= reached ? reached
                                        : LongestPathLength(colours_, targetColour_, startRow_, startCol_, bestLength_);
  done_ = bestLength_ >= rootBound_;
  if (done_) return;
  // The start leads to the exact length: it was swept from there.
  confirmedDepth_ = 1;
  // The first step was asked about the bound: when that is the length, it cannot get there.
  if (boundReached && length_ >= 2) {
    strandedDepth_ = 2;
    return;
  }
  FindStrandedPrefix();
}

void LongestPathSearch::FindStrandedPrefix() {
  for (int depth = confirmedDepth_ + 1; depth <= length_; ++depth) {
    // The last way on from a prefix that leads to the exact length leads there too: the others did not.
    if (untried_[static_cast<std::size_t>(depth - 1)] != 0 && !PrefixCanReachExactLength(depth)) {
      strandedDepth_ = depth;
      return;
    }
    confirmedDepth_ = depth;
  }
}

bool LongestPathSearch::PrefixCanReachExactLength(int depth) {
  Mask prefix = 0;
  for (int i = 0; i < depth; ++i) prefix |= Bit(path_[static_cast<std::size_t>(i)]);
  const int end = path_[static_cast<std::size_t>(depth - 1)];
  const Mask open = target_ & ~prefix;
  return CanReachExactLength(end, Flood(Neighbours(end) & open, open), depth);
}

bool LongestPathSearch::CanReachExactLength(int end, Mask reach, int depth) {
  ColourBoard rest(colours_.Width(), height_);
  for (Mask cells = reach; cells != 0; cells &= cells - 1) {
    const int cell = Lowest(cells);
    rest.SetColour(cell / height_, cell % height_, targetColour_);
  }
  const int needed = rootBound_ - depth;
  // The sweep counts the end cell, which is on the path already.
  const int added = LongestPathLength(rest, targetColour_, end / height_, end % height_, needed) - 1;
  cache_.Store(end, reach, added);
  if (added < needed) return false;
  confirmedDepth_ = std::max(confirmedDepth_, depth);
  return true;
}

void LongestPathSearch::Enter(int cell) {
  path_[static_cast<std::size_t>(length_++)] = static_cast<std::int8_t>(cell);
  visited_ |= Bit(cell);
  // Only a strictly longer path replaces the best: among the longest the first one found stays.
  if (length_ > bestLength_) {
    std::copy_n(path_.begin(), length_, best_.begin());
    bestLength_ = length_;
    improvedAt_ = explores_;
    done_ = bestLength_ >= rootBound_;
  }
}

void LongestPathSearch::Leave(int cell) {
  --length_;
  visited_ &= ~Bit(cell);
  confirmedDepth_ = std::min(confirmedDepth_, length_);
}

// One step of the enumeration with the cuts; the path ends at `end`, which is on it.
void LongestPathSearch::Explore(int end) {
  if (done_) return;
  enteredAt_[static_cast<std::size_t>(length_)] = ++explores_;
  if (!exactLength_) {
    if (explores_ - improvedAt_ >= limits_.exploresBeforeSweep) LearnExactLength();
  } else if (confirmedDepth_ < length_ &&
             explores_ - enteredAt_[static_cast<std::size_t>(confirmedDepth_ + 1)] >=
                 limits_.exploresBeforeBranchSweep) {
    // The shallowest branch not known to lead to the exact length has run long: ask the present path.
    FindStrandedPrefix();
  }
  if (strandedDepth_ != 0) return;
  const Mask open = target_ & ~visited_;
  const Mask next = Neighbours(end) & open;
  if (next == 0) return;
  const Mask reach = Flood(next, open);
  const int reachCount = Count(reach);
  if (length_ + reachCount <= Enough()) return;
  if (reachCount <= kPlainReach) {
    ExplorePlain(end, length_ + reachCount);
    return;
  }
  const int bound = Bound(end, reach);
  if (length_ + bound <= Enough()) return;
  for (Mask rest = next; rest != 0;) {
    const int cell = Lowest(rest);
    rest &= rest - 1;
    untried_[static_cast<std::size_t>(length_)] = rest;
    Enter(cell);
    // The last way on from a path end that leads to the exact length leads there too: the others did not.
    const bool leadsThere = rest == 0 && confirmedDepth_ == length_ - 1;
    if (leadsThere) confirmedDepth_ = length_;
    Explore(cell);
    Leave(cell);
    if (strandedDepth_ != 0) {
      if (length_ >= strandedDepth_) return;
      // The neighbour just left was stranded; the next one starts its own count of path ends.
      strandedDepth_ = 0;
    }
    // The remaining neighbours cannot lead past the bound, which the best path now reaches.
    if (done_ || bestLength_ >= length_ + bound) break;
  }
  // Whatever was not cut is now known: no path from here is longer than Enough(), which only grows.
  cache_.Store(end, reach, std::min(bound, Enough() - length_));
}

// The enumeration itself, for small regions; `limit` bounds the length of every path below.
void LongestPathSearch::ExplorePlain(int end, int limit) {
  for (Mask rest = Neighbours(end) & target_ & ~visited_; rest != 0; rest &= rest - 1) {
    const int cell = Lowest(rest);
    Enter(cell);
    ExplorePlain(cell, limit);
    Leave(cell);
    if (done_ || bestLength_ >= limit) return;
  }
}

std::vector<PathCell> LongestPathSearch::Run(int startRow, int startCol) {
  startRow_ = startRow;
  startCol_ = startCol;
  const int start = startRow * height_ + startCol;
  Enter(start);
  const Mask open = target_ & ~visited_;
  const Mask reach = Flood(Neighbours(start) & open, open);
  // Early stop: the bound at the start ends the search as soon as a path reaches it.
  rootBound_ =
      1 + (Count(reach) <= kPlainReach ? Count(reach)
                                       : std::min({CheapBound(start, reach), BlockBound(start, reach),
                                                   LinkBound(start, reach, BoundCache::kUnknown)}));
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

std::vector<PathCell> FindLongestPath(const ColourBoard& board, int targetColour, int startRow, int startCol,
                                      SweepLimits limits) {
  if (!board.IsValidCoordinate(startRow, startCol)) return {};
  return LongestPathSearch(board, targetColour, limits).Run(startRow, startCol);
}

}  // namespace tenstack
