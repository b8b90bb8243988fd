#pragma once
// Applies the application's run-time settings when it is created.
#include "engine/component.hpp"

namespace tenstack {

class GamePresets : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace tenstack
