#pragma once
// Hands the platform's back key (Esc in the window) to the canvas: it pauses, or closes the open panel.
#include "engine/component.hpp"

namespace tenstack {

class BackKeyHandler : public engine::Component {
 protected:
  void Update() override;
};

}  // namespace tenstack
