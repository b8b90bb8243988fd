#pragma once
// The moves box pulses while few moves are left (at `warnAt` and below, until none is left).
#include "engine/component.hpp"

namespace tenstack {

class MovesWarning : public engine::Component {
 public:
  int warnAt = 3;
  // How much the box grows at the top of a pulse, and pulses a second.
  float growth = 0.12f;
  float pulsesPerSecond = 1.6f;

  bool Pulsing() const { return pulsing_; }

 protected:
  void Update() override;

 private:
  bool pulsing_ = false;
  float seconds_ = 0.0f;
};

}  // namespace tenstack
