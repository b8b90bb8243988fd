#pragma once
// Lays the active child elements of its node out in a row, centred in its rectangle, each at its own
// size with `spacing` between neighbours. The row follows its children: it is laid out again every frame
// (after the updates, before drawing) and whenever Arrange is called.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class HorizontalLayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  // When the row is wider than the group's own rectangle, the group's node is scaled down until the row
  // fits, still centred in the rectangle, and back up to 1 when it fits again; the children keep their
  // own sizes and scales, so their animations are left alone.
  bool shrinkToFit = false;

  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }

 private:
  // Scales the node for a row of that width; returns where the row's middle goes, in the node's units.
  Vec2 FitRow(float rowWidth);
};

}  // namespace engine
