// The input's hooks on the current cell.
#include <cstddef>

#include "core/data_manager.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

void MultiObjectController::OnGetMouseButtonDown() {
  if (targetTrace) targetTrace->SetActive(true);
  const ObjectStackUpController* top = GetTopFromObjectStackUpControllerStack();
  const DataManager* data = engine::Required(DataManager::instance, "DataManager");
  if (traceSpriteRenderer == nullptr || top == nullptr || data == nullptr) return;
  const auto colour = static_cast<std::size_t>(top->ItemType);
  if (colour < data->objectColors.size()) traceSpriteRenderer->material->color = data->objectColors[colour];
}

// Holding the finger changes nothing on the cell.
void MultiObjectController::OnGetMouseButton() {}

void MultiObjectController::OnGetMouseButtonUp() {
  if (targetTrace) targetTrace->SetActive(false);
}

}  // namespace tenstack
