#pragma once
// The grid coordinates of a base tile.

namespace tenstack {

struct BaseShape {
  BaseShape(int rowIndex_, int coloumnIndex_) : rowIndex(rowIndex_), coloumnIndex(coloumnIndex_) {}

  int rowIndex;
  int coloumnIndex;
};

}  // namespace tenstack
