#pragma once
// Lays the active child elements of its node out in a row, centred in its rectangle, each at its own
// size with `spacing` between neighbours. The row follows its children: every frame (after the updates,
// before drawing) it is laid out again if anything it is made of changed since it was last laid out (a
// child shown or hidden, added or resized, a child's place moved by something else, the group's own
// rectangle or its parent's, the screen), and Arrange lays it out at once.
#include <vector>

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
  void LateUpdate() override;

 private:
  // What a row was laid out from and what it wrote, compared bit for bit (SameBits, field by field).
  struct Member {
    const Node* node = nullptr;
    bool active = false;
    Vec2 sizeDelta{0, 0}, pivot{0, 0}, anchoredPosition{0, 0}, anchorMin{0, 0}, anchorMax{0, 0};
    bool Same(const Member& other) const;
  };
  struct Inputs {
    float spacing = 0.0f;
    bool shrinkToFit = false;
    int screenWidth = 0, screenHeight = 0;
    Vec2 ownSize{0, 0}, ownAnchorMin{0, 0}, ownAnchorMax{0, 0}, ownPivot{0, 0}, parentSize{0, 0}, ownScale{0, 0};
    bool Same(const Inputs& other) const;
  };
  static Member MemberOf(const Node* child);
  Inputs CurrentInputs() const;
  bool SameMembers() const;
  void KeepMembers();

  // Scales the node for a row of that width; returns where the row's middle goes, in the node's units.
  Vec2 FitRow(float rowWidth);

  bool laidOut_ = false;
  Inputs inputs_{};
  std::vector<Member> members_;
};

}  // namespace engine
