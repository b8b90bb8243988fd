#include "engine/interface/horizontal_layout_group.hpp"

#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"

namespace engine {

void HorizontalLayoutGroup::Arrange() {
  std::vector<RectTransform*> row;
  for (Node* child : node()->children())
    if (auto* rect = child->GetComponent<RectTransform>(); rect && child->activeSelf()) row.push_back(rect);
  if (row.empty()) return;
  float width = spacing * static_cast<float>(row.size() - 1);
  for (RectTransform* rect : row) width += rect->sizeDelta.x;
  // Every child hangs from the middle of the row, so its size is its own whatever the group's size.
  float left = -width * 0.5f;
  for (RectTransform* rect : row) {
    rect->anchorMin = rect->anchorMax = Vec2(0.5f, 0.5f);
    const Vec2 size = rect->sizeDelta;
    rect->anchoredPosition = {left + size.x * rect->pivot.x, (rect->pivot.y - 0.5f) * size.y};
    left += size.x + spacing;
  }
}

}  // namespace engine
