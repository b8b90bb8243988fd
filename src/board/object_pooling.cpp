/*
 * Builds the pools with one shared recipe and hands out their objects. Awake creates the pools
 * while the disk and obstacle templates may still be unset, and Start fills those in, so neither
 * kind can be made from the grid manager's templates before Start has run. The Get methods then
 * work alike: the pool supplies an object, and its callback resets, places and activates it.
 */
#include "board/object_pooling.hpp"

#include <cassert>

#include "board/grid_manager.hpp"
#include "engine/node.hpp"

namespace tenstack {

namespace {
template <typename T>
typename engine::ObjectPool<T*>::Action Deactivate() {
  return [](T* const& object) { object->transform()->SetActive(false); };
}

// The pooled component sits on the copy's root node, so destroying that node removes the whole
// copy.
template <typename T>
typename engine::ObjectPool<T*>::Action DestroyNode() {
  return [](T* const& object) { object->scene()->Destroy(object->transform()); };
}

template <typename T>
T* Take(const std::unique_ptr<engine::ObjectPool<T*>>& pool) {
  return pool ? pool->Get() : nullptr;
}
}  // namespace

// The create callback keeps references to source and pool, so pass members of this object; a local
// or temporary would dangle by the time an object is made.
template <typename T>
void ObjectPooling::BuildPool(std::unique_ptr<PoolOf<T>>& pool, const engine::Prefab& source, std::size_t mostKept,
                              std::function<void(T*)> reset) {
  // The template is read when an object is made: the disk template arrives only when the scene starts.
  auto create = [this, &source, &pool]() {
    assert(source && "a pool's template is set before its first object is needed");
    engine::Node* copy = scene()->Instantiate(source, transform()->position(), engine::Quat(1, 0, 0, 0), nullptr);
    T* object = copy->GetComponent<T>();
    assert(object && "a pool's template carries the pooled component on its root node");
    // Read through the reference when the object is made, because the pool did not exist yet when
    // this callback was written.
    object->SetPool(pool.get());
    return object;
  };
  // Activation comes last, so whatever runs on it sees the object already reset and in position.
  auto get = [this, reset = std::move(reset)](T* const& object) {
    reset(object);
    object->transform()->SetPosition(transform()->position());
    object->transform()->SetActive(true);
  };
  pool = std::make_unique<PoolOf<T>>(std::move(create), std::move(get), Deactivate<T>(), DestroyNode<T>(), true,
                                     kInitialCapacity, mostKept);
}

void ObjectPooling::Awake() {
  const auto resetItem = [](BaseObjectController* item) {
    item->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    item->transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  };
  BuildPool<BaseObjectController>(baseObjectPool, baseObjectController, kMostDisks, resetItem);
  BuildPool<BaseObjectController>(obstacleObjectPool, obstacleObjectController, kMostObstacles, resetItem);
  BuildPool<tenstack::ObjectStackUpController>(
      objectStackUpControllerPool, ObjectStackUpController, kMostStacks, [](tenstack::ObjectStackUpController* stack) {
        // The old pile is emptied before it is replaced, so a holder still sharing it sees no
        // disks and is not affected by what the new pile receives.
        stack->stackedDisks->Clear();
        stack->stackedDisks = std::make_shared<DiskPile>();
      });
  BuildPool<tenstack::MultiObjectController>(
      multiOjectControllerPool, MultiObjectController, kMostCells, [](tenstack::MultiObjectController* cell) {
        cell->StackUpGroupCount = 0;
        cell->RowIndex(-1);
        // By the setter's contract this moves the old column into PreviousColumnIndex, so whoever
        // places the cell must set that as well, as UtilsClass::CreateGridObject does.
        cell->ColumnIndex(-1);
        cell->ObjectStackUpControllerStack = {};
      });
  BuildPool<tenstack::StackSlotSequenceController>(
      stackSlotSequenceControllerPool, StackSlotSequenceController, kMostChainSequences,
      [](tenstack::StackSlotSequenceController* sequence) {
        sequence->longestObjectStackUpControllers.clear();
        sequence->objectStackUps = nullptr;
        // Drops the handlers of the previous chain, which a reused sequence would otherwise call
        // again.
        sequence->OneJumpRaisedEvent.Clear();
        sequence->CompletedEvent.Clear();
      });
}

void ObjectPooling::Start() {
  // Runs before the game manager's Start (it is created first), which builds the board and so needs disks.
  if (GridManager* grid = engine::Required(GridManager::instance, "GridManager")) {
    // The pools refer to these members, so assigning them is enough and no pool has to be rebuilt.
    baseObjectController = grid->objectToPlace;
    obstacleObjectController = grid->obstacleToPlace;
  }
}

BaseObjectController* ObjectPooling::GetDisk() { return Take(baseObjectPool); }
BaseObjectController* ObjectPooling::GetObstacle() { return Take(obstacleObjectPool); }
tenstack::ObjectStackUpController* ObjectPooling::GetStackUpController() { return Take(objectStackUpControllerPool); }
tenstack::MultiObjectController* ObjectPooling::GetMultiObjectController() { return Take(multiOjectControllerPool); }
tenstack::StackSlotSequenceController* ObjectPooling::GetStackSlotSequenceController() {
  return Take(stackSlotSequenceControllerPool);
}

}  // namespace tenstack
