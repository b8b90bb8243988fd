#include "play/stack_slot_sequence_controller.hpp"

namespace tenstack {

void StackSlotSequenceController::ReleaseToPool() {
  if (m_pool != nullptr) m_pool->Release(this);
}

}  // namespace tenstack
