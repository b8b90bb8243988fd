#pragma once
// The chain sequence's longest-path search as it is defined, step for step: every simple path from the
// start, the start taken without a colour test, neighbours in the order (row-1, col), (row, col-1),
// (row, col+1), (row+1, col), the best path replaced only by a strictly longer one. It is the reference
// that the fast search must match cell for cell (tests) and the baseline it is timed against (bench).

#include <array>
#include <cstddef>
#include <vector>

#include "play/longest_path_search.hpp"

namespace tenstack::reference {

class ExhaustiveSearch {
 public:
  using Path = std::vector<PathCell>;

  ExhaustiveSearch(const ColourBoard& board, int targetType)
      : width_(board.Width()), height_(board.Height()), enterable_(CellCount(), 0), visited_(CellCount(), 0) {
    // Whether a cell may be entered at all: it has a top stack of the target colour.
    for (int row = 0; row < width_; ++row) {
      for (int col = 0; col < height_; ++col) {
        const int colour = board.Colour(row, col);
        enterable_[Index(row, col)] = colour != ColourBoard::kNoColour && colour == targetType;
      }
    }
  }

  Path FindLongestPath(int startRow, int startCol) {
    currentLength_ = 0;
    bestPath_.clear();
    ExplorePath(startRow, startCol);
    return bestPath_;
  }

 private:
  void ExplorePath(int row, int col) {
    currentPath_[currentLength_++] = PathCell{row, col};
    if (currentLength_ > bestPath_.size())
      bestPath_.assign(currentPath_.begin(), currentPath_.begin() + static_cast<std::ptrdiff_t>(currentLength_));
    visited_[Index(row, col)] = 1;
    static constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (const auto& step : kSteps) {
      const int nextRow = row + step[0];
      const int nextCol = col + step[1];
      const bool valid = nextRow >= 0 && nextRow < width_ && nextCol >= 0 && nextCol < height_;
      if (valid && enterable_[Index(nextRow, nextCol)] && !visited_[Index(nextRow, nextCol)])
        ExplorePath(nextRow, nextCol);
    }
    --currentLength_;
    visited_[Index(row, col)] = 0;
  }

  std::size_t CellCount() const { return static_cast<std::size_t>(width_ * height_); }
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * height_ + col); }

  int width_;
  int height_;
  std::vector<char> enterable_;
  std::vector<char> visited_;
  std::array<PathCell, ColourBoard::kMaxCells> currentPath_{};
  std::size_t currentLength_ = 0;
  Path bestPath_;
};

}  // namespace tenstack::reference
