#pragma once
// The scene component of a board item (a disk); pooled.
#include <memory>

#include "engine/component.hpp"
#include "engine/object_pool.hpp"
#include "stacks/base_object.hpp"

namespace tenstack {

class BaseObjectController : public engine::Component {
 public:
  using Pool = engine::ObjectPool<BaseObjectController*>;

  std::unique_ptr<BaseObject> baseObject = std::make_unique<Sphere>();
  Pool* m_pool = nullptr;

  virtual void SetItemType(ItemType itemType) { baseObject->ItemType = itemType; }
  virtual ItemType GetItemType() const { return baseObject->ItemType; }
  virtual void SetValue(int value) { baseObject->Value = value; }
  virtual int GetValue() const { return baseObject->Value; }
  virtual void IncreaseValue() { SetValue(baseObject->Value + 1); }
  virtual void DecreaseValue() {
    if (baseObject->Value > 0) SetValue(baseObject->Value - 1);
  }

  void SetPool(Pool* pool) { m_pool = pool; }
  // Gives the item back to its pool; without a pool it stays where it is.
  void ReleaseToPool() {
    if (m_pool != nullptr) m_pool->Release(this);
  }
};

}  // namespace tenstack
