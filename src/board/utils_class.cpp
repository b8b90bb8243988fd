/*
 * Sets up board objects under a given parent, in that parent's local space. Stack cells come from
 * a pool and may have been used before, so their indexes, name, position and scale are written
 * anew; decorations are instantiated on each call and returned to the caller.
 */
#include "board/utils_class.hpp"

#include "board/object_pooling.hpp"
#include "engine/tween.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

namespace {
constexpr float kScaleInSeconds = 0.3f;
}  // namespace

void UtilsClass::CreateGridObject(engine::Node* parent, int rowIndex, int columnIndex, engine::Vec3 localPosition,
                                  engine::Vec3 localScale, bool hasScaleAnim,
                                  MultiObjectController*& multiObjectController) {
  ObjectPooling* pools = engine::Required(ObjectPooling::instance, "ObjectPooling");
  multiObjectController = pools ? pools->GetMultiObjectController() : nullptr;
  if (!multiObjectController) return;
  engine::Node* cell = multiObjectController->transform();
  // Parented first, because the position and scale set below are relative to the parent.
  cell->SetParent(parent, false);
  multiObjectController->RowIndex(rowIndex);
  multiObjectController->ColumnIndex(columnIndex);
  // For column 2, the setter above has just recorded the pool's -1 as the previous column, which
  // would count as a pending move; writing 2 here marks the cell as at rest.
  multiObjectController->PreviousColumnIndex(columnIndex);
  const bool isCurrentCell = rowIndex == -1 && columnIndex == -1;
  cell->SetName(isCurrentCell ? MultiObjectController::kCurrentCellName
                              : MultiObjectController::SlotName(rowIndex, columnIndex));
  cell->SetLocalPosition(localPosition);
  if (hasScaleAnim) {
    // The cell is still at zero scale on return and reaches localScale 0.3 seconds later.
    cell->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(cell, localScale, kScaleInSeconds);
  } else {
    cell->SetLocalScale(localScale);
  }
}

engine::Node* UtilsClass::CreateEnvironmentObject(const engine::Prefab& environmentObject, engine::Node* parent,
                                                  engine::Vec3 localPosition, engine::Vec3 angle,
                                                  engine::Vec3 localScale) {
  engine::Node* copy = parent->scene()->Instantiate(environmentObject);
  copy->SetParent(parent, false);
  copy->SetLocalPosition(localPosition);
  copy->SetLocalEulerAngles(angle);
  copy->SetLocalScale(localScale);
  return copy;
}

}  // namespace tenstack
