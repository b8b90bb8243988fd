#include "play/stack_slot_manager.hpp"

namespace tenstack {

// The turn itself (the current cell, throws, tidying) is built on top of the board; until then the
// board opening hands over to nothing.
engine::Routine StackSlotManager::CheckTheFirstRow(bool /*isFirstCall*/) { co_return; }

}  // namespace tenstack
