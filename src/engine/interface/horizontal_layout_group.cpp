#include "engine/interface/horizontal_layout_group.hpp"

#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"
#include "engine/scene_revision.hpp"
#include "engine/screen.hpp"

namespace engine {

namespace {
// The child's rectangle when the child takes a place in the row.
RectTransform* RowMember(Node* child) {
  auto* rect = child->GetComponent<RectTransform>();
  return rect && child->activeSelf() ? rect : nullptr;
}
}  // namespace

bool HorizontalLayoutGroup::Member::Same(const Member& other) const {
  return node == other.node && active == other.active && SameBits(sizeDelta, other.sizeDelta) &&
         SameBits(pivot, other.pivot) && SameBits(anchoredPosition, other.anchoredPosition) &&
         SameBits(anchorMin, other.anchorMin) && SameBits(anchorMax, other.anchorMax);
}

bool HorizontalLayoutGroup::Inputs::Same(const Inputs& other) const {
  return SameBits(spacing, other.spacing) && shrinkToFit == other.shrinkToFit && screenWidth == other.screenWidth &&
         screenHeight == other.screenHeight && SameBits(ownSize, other.ownSize) &&
         SameBits(ownAnchorMin, other.ownAnchorMin) && SameBits(ownAnchorMax, other.ownAnchorMax) &&
         SameBits(ownPivot, other.ownPivot) && SameBits(parentSize, other.parentSize) &&
         SameBits(ownScale, other.ownScale);
}

HorizontalLayoutGroup::Member HorizontalLayoutGroup::MemberOf(const Node* child) {
  Member member;
  member.node = child;
  member.active = child->activeSelf();
  if (const auto* rect = child->GetComponent<RectTransform>()) {
    member.sizeDelta = rect->sizeDelta;
    member.pivot = rect->pivot;
    member.anchoredPosition = rect->anchoredPosition;
    member.anchorMin = rect->anchorMin;
    member.anchorMax = rect->anchorMax;
  }
  return member;
}

HorizontalLayoutGroup::Inputs HorizontalLayoutGroup::CurrentInputs() const {
  const RectTransform* own = node()->GetComponent<RectTransform>();
  const RectTransform* parent = own ? own->parentRect() : nullptr;
  Inputs inputs{};
  inputs.spacing = spacing;
  inputs.shrinkToFit = shrinkToFit;
  inputs.screenWidth = Screen::width();
  inputs.screenHeight = Screen::height();
  if (own) {
    inputs.ownSize = own->sizeDelta;
    inputs.ownAnchorMin = own->anchorMin;
    inputs.ownAnchorMax = own->anchorMax;
    inputs.ownPivot = own->pivot;
  }
  if (parent) inputs.parentSize = parent->sizeDelta;
  inputs.ownScale = Vec2(node()->localScale());
  return inputs;
}

bool HorizontalLayoutGroup::SameMembers() const {
  const std::vector<Node*>& children = node()->children();
  if (children.size() != members_.size()) return false;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (!MemberOf(children[i]).Same(members_[i])) return false;
  return true;
}

void HorizontalLayoutGroup::KeepMembers() {
  members_.clear();
  for (const Node* child : node()->children()) members_.push_back(MemberOf(child));
}

void HorizontalLayoutGroup::LateUpdate() {
  if (laidOut_ && CurrentInputs().Same(inputs_) && SameMembers()) return;
  Arrange();
}

void HorizontalLayoutGroup::Arrange() {
  int members = 0;
  float width = 0.0f;
  for (Node* child : node()->children()) {
    if (RectTransform* rect = RowMember(child)) {
      width += rect->sizeDelta.x;
      ++members;
    }
  }
  if (members > 1) width += spacing * static_cast<float>(members - 1);
  const Vec2 centre = shrinkToFit ? FitRow(width) : Vec2(0.0f, 0.0f);
  // Every child hangs from the middle of the row, so its size is its own whatever the group's size.
  float left = centre.x - width * 0.5f;
  for (Node* child : node()->children()) {
    RectTransform* rect = RowMember(child);
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = Vec2(0.5f, 0.5f);
    const Vec2 size = rect->sizeDelta;
    rect->anchoredPosition = {left + size.x * rect->pivot.x, centre.y + (rect->pivot.y - 0.5f) * size.y};
    left += size.x + spacing;
  }
  // After FitRow, which may have scaled the node: the row as laid out is what the next frame compares.
  inputs_ = CurrentInputs();
  KeepMembers();
  laidOut_ = true;
}

Vec2 HorizontalLayoutGroup::FitRow(float rowWidth) {
  const RectTransform* own = node()->GetComponent<RectTransform>();
  const Vec2 room = own ? own->size() : Vec2(rowWidth, 0.0f);
  const float scale = rowWidth > room.x ? (room.x > 0.0f ? room.x / rowWidth : 0.0f) : 1.0f;
  // The row is laid out every frame; the setter takes no new pose when the scale is what it was.
  node()->SetLocalScale({scale, scale, 1.0f});
  if (!own || scale <= 0.0f) return {0.0f, 0.0f};
  // The node scales about its pivot, which pulls the rectangle's middle towards the pivot; the row
  // moves the other way, so that it stays in the middle of the rectangle as laid out.
  const float pull = (1.0f - scale) / scale;
  return {(0.5f - own->pivot.x) * room.x * pull, (0.5f - own->pivot.y) * room.y * pull};
}

}  // namespace engine
