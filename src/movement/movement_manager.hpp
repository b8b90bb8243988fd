#pragma once
// Chooses, when the scene is built, the movement every board object goes through, and publishes it.
#include <memory>

#include "core/enums.hpp"
#include "engine/component.hpp"
#include "movement/i_object_movement.hpp"

namespace tenstack {

class MovementManager : public engine::Component {
 public:
  // The movement in use; read it each time a motion is asked for.
  static inline thread_local IObjectMovement* instance = nullptr;

  // Authored with the scene, so it is given when the component is made: the choice is taken in Awake.
  explicit MovementManager(tenstack::MovementType type = tenstack::MovementType::SimpleInterpolation)
      : MovementType(type) {}

  tenstack::MovementType MovementType;

 protected:
  // A type outside the enumeration installs nothing and leaves instance as it was.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<IObjectMovement> handler_;
};

}  // namespace tenstack
