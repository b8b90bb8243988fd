#pragma once
// What the grid sees of whatever stands in a slot.
// Setting ColumnIndex first copies the old value into PreviousColumnIndex; the object sets
// PreviousColumnIndex equal to ColumnIndex once it has slid to its new slot. While the two differ the
// object owes a move along its lane.

namespace tenstack {

class IBaseGridObject {
 public:
  virtual ~IBaseGridObject() = default;
  virtual int PreviousColumnIndex() const = 0;
  virtual void PreviousColumnIndex(int value) = 0;
  virtual int ColumnIndex() const = 0;
  virtual void ColumnIndex(int value) = 0;
  virtual int RowIndex() const = 0;
  virtual void RowIndex(int value) = 0;
};

}  // namespace tenstack
