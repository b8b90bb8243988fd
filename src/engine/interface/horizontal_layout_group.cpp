#include "engine/interface/horizontal_layout_group.hpp"

#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"

namespace engine {

namespace {
// The child's rectangle when the child takes a place in the row.
RectTransform* RowMember(Node* child) {
  auto* rect = child->GetComponent<RectTransform>();
  return rect && child->activeSelf() ? rect : nullptr;
}
}  // namespace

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
