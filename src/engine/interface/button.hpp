#pragma once
// A control that raises onClick when a press begins and ends on it. Presses reach it through a raycast
// target (usually its image) on its node or below; the input phase of the frame checks them.
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace engine {

class Button : public Component {
 public:
  Button() : Component(ComponentKind::Button) {}
  Event<> onClick;
  // A button that is not interactable still takes the press, so nothing behind it is clicked.
  bool interactable = true;

  bool IsClickable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
