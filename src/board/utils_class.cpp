#include "board/utils_class.hpp"


namespace tenstack {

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
