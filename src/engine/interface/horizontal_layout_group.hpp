#pragma once
// Lays the active child elements of its node out in a row, centred in its rectangle, each at its own
// size with `spacing` between neighbours. The row follows its children: it is laid out again every frame
// (after the updates, before drawing) and whenever Arrange is called.
#include "engine/component.hpp"

namespace engine {

class HorizontalLayoutGroup : public Component {
 public:
  float spacing = 0.0f;

  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
};

}  // namespace engine
