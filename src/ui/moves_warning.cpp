#include "ui/moves_warning.hpp"

#include <cmath>

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void MovesWarning::Update() {
  const UIController* goals = engine::Required(UIController::instance, "UIController");
  const int moves = goals != nullptr ? goals->movesCount : 0;
  pulsing_ = moves > 0 && moves <= warnAt;
  // Real time: a faster turn does not make it beat faster.
  seconds_ = pulsing_ ? seconds_ + engine::Time::unscaledDeltaTime() : 0.0f;
  const float beat = std::abs(std::sin(seconds_ * pulsesPerSecond * 3.14159265f));
  const float scale = 1.0f + growth * beat;
  node()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace tenstack
