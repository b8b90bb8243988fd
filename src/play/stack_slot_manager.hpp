#pragma once
// The turn controller: makes the current cell, throws it into a lane and tidies the board.
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class StackSlotManager : public engine::Component {
 public:
  static inline StackSlotManager* Instance = nullptr;

  // Cells that have arrived at their slot after a lane closed up; raised by MoveObjectDown.
  int MovingItemCount = 0;

  // Makes the current cell from the colours of the front row; the board's last built cell starts it.
  engine::Routine CheckTheFirstRow(bool isFirstCall);

 private:
  engine::StaticSlot<StackSlotManager> slot_{Instance, this};
};

}  // namespace tenstack
