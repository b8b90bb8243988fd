#pragma once
// The data of one board item. A disk carries a Sphere; the other kinds exist in the vocabulary only.
#include "core/enums.hpp"

namespace tenstack {

struct BaseObject {
  virtual ~BaseObject() = default;

  // The count of the disk's stack at the moment it was set; nothing reads it back.
  int Value = 0;
  float angle = 0.0f;
  float PrevAngle = 0.0f;
  // Qualified so that the member may carry the colour type's own name.
  tenstack::ItemType ItemType = tenstack::ItemType::Red;

  float Angle() const { return angle; }
  void Angle(float value) {
    PrevAngle = angle;
    angle = value;
  }
};

struct Sphere : BaseObject {};
struct Obstacle : BaseObject {};
struct Minus : BaseObject {};
struct VirtualEmptyObject : BaseObject {};
struct MultiObject {};

}  // namespace tenstack
