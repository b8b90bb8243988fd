#pragma once
// Operations on a grid that every part of play uses to read, list, empty, fill and compact the slots.
// The element-returning ones name the element type; a slot holding another type reads as empty.
#include <vector>

#include "board/grid.hpp"

namespace tenstack {

class GridExtensions {
 public:
  static int GetRowLength(const Grid& grid) { return grid.width; }
  static int GetColumnLength(const Grid& grid) { return grid.height; }

  // Indexes must lie inside the grid; outside it, none.
  template <typename T>
  static T* GetElement(const Grid& grid, int row, int column) {
    if (!grid.Contains(row, column)) return nullptr;
    return dynamic_cast<T*>(grid.At(row, column));
  }
  // Every slot, empty ones included, lane by lane: (0,0), (0,1) ... (0,h-1), (1,0) ...
  template <typename T>
  static std::vector<T*> GetElements(const Grid& grid) {
    std::vector<T*> out;
    out.reserve(static_cast<std::size_t>(grid.width * grid.height));
    for (int row = 0; row < grid.width; ++row)
      for (int column = 0; column < grid.height; ++column) out.push_back(GetElement<T>(grid, row, column));
    return out;
  }
  // The slot at depth columnIndex of every lane, lane 0 first.
  template <typename T>
  static std::vector<T*> GetRowElements(const Grid& grid, int columnIndex) {
    std::vector<T*> out;
    for (int row = 0; row < grid.width; ++row) out.push_back(GetElement<T>(grid, row, columnIndex));
    return out;
  }
  // The slots of lane rowIndex, column 0 first.
  template <typename T>
  static std::vector<T*> GetColumnElements(const Grid& grid, int rowIndex) {
    std::vector<T*> out;
    for (int column = 0; column < grid.height; ++column) out.push_back(GetElement<T>(grid, rowIndex, column));
    return out;
  }

  static void RemoveElement(Grid& grid, int row, int column);
  static void SetItem(Grid& grid, IBaseGridObject* newItem, int row, int column);
  static void ShiftElementsDown(Grid& grid, int row);
  static int GetTotalMissingCount(const Grid& grid);
  // Slots whose object still owes a move; an empty slot counts as not moving.
  static int GetTotalMovingItemCount(const Grid& grid);
  static int GetMissingItemCount(const Grid& grid, int row);
};

}  // namespace tenstack
