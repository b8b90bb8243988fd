#pragma once
// The chain sequence's path search: the longest path of side-neighbouring cells whose top stacks share a
// colour, from a start cell.
//
// The answer is defined by the plain depth-first enumeration of simple paths: the start cell is taken
// whatever its colour; from each cell the neighbours are tried in the order (row-1, col), (row, col-1),
// (row, col+1), (row+1, col), entering a neighbour that is on the board, has the target colour and is not
// yet on the path; the best path is replaced only by a strictly longer one, so among the longest paths
// the first one found wins. That enumeration takes hours on a full board of one colour, so FindLongestPath
// cuts every branch that provably cannot beat the best path so far; the path it returns is the same cell
// for cell.
#include <array>
#include <vector>

namespace tenstack {

struct PathCell {
  int row = 0;  // lane
  int col = 0;  // depth
  friend bool operator==(const PathCell&, const PathCell&) = default;
};

// What the search sees of the board: the colour of each cell's top stack, by (row = lane, col = depth)
// like the grid. A cell without a top stack holds kNoColour.
class ColourBoard {
 public:
  static constexpr int kMaxCells = 64;
  static constexpr int kNoColour = -1;

  // An empty board: every cell without a top stack. A negative size or one of more than kMaxCells cells
  // is a fault of the caller: it logs its line and gives a board of no cells.
  ColourBoard(int width, int height);

  // A board of width lanes by height columns filled from colourAt(row, col); return kNoColour (or any
  // negative value) for a cell without a top stack. Width and height are those of the Grid, so the chain
  // sequence reads its board with Read(grid.width, grid.height, ...), giving the ItemType of each slot's
  // top stack as an int.
  template <typename ColourAt>
  static ColourBoard Read(int width, int height, ColourAt&& colourAt) {
    ColourBoard board(width, height);
    for (int row = 0; row < width; ++row)
      for (int col = 0; col < height; ++col) board.SetColour(row, col, colourAt(row, col));
    return board;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsValidCoordinate(int row, int col) const {
    return row >= 0 && row < width_ && col >= 0 && col < height_;
  }

  // kNoColour off the board.
  int Colour(int row, int col) const;
  // Off the board nothing is stored. A negative colour is stored as kNoColour.
  void SetColour(int row, int col, int colour);

 private:
  int width_;
  int height_;
  // Lane by lane: cell (row, col) at row * height + col.
  std::array<int, kMaxCells> colours_;
};

// When a search that runs long asks the frontier sweep (longest_path_length.hpp) for help. The defaults
// are what play uses; tests lower them to make small boards take the same route.
struct SweepLimits {
  // Path ends explored since the best path last grew before the search asks for the exact length of the
  // longest path: by then the search is most likely proving that nothing is longer, which the sweep does
  // at the cost of a few hundred path ends, and the short searches of play never pay for it.
  int exploresBeforeSweep = 128;
  // Once that length is known, path ends explored under the shallowest branch not yet known to reach it
  // before the search asks, from the start down, how many of the present path's first cells still can.
  int exploresBeforeBranchSweep = 128;
};

// The longest path of targetColour cells from (startRow, startCol), the start cell first and taken
// whatever its colour. Empty when the start cell is off the board. Allocates the path it returns and, only
// for the rare searches that run long (large regions of one colour), a table of proven bounds.
std::vector<PathCell> FindLongestPath(const ColourBoard& board, int targetColour, int startRow, int startCol,
                                      SweepLimits limits = {});

}  // namespace tenstack
