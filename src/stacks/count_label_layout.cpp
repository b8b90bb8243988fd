#include "stacks/count_label_layout.hpp"

#include <algorithm>
#include <cmath>

#include "board/grid_manager.hpp"
#include "engine/camera.hpp"
#include "engine/node.hpp"
#include "engine/rendering/world_text.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

namespace {

// A digit of the count's font is about 0.62 of its line high, its colour's symbol a little under a line
// and a gap; the outline and a margin add a tenth of a line all round.
constexpr float kDigitWidth = 0.62f;
constexpr float kSymbolWidth = 0.95f;
constexpr float kMargin = 0.1f;
constexpr float kLineHeight = 0.8f;
// Closer than this to where it should be, a count is left where it is.
constexpr float kStill = 1e-4f;

}  // namespace

engine::Rect CountLabelLayout::ScreenRectOf(const engine::WorldText& label, const engine::Camera& camera) {
  return ScreenRectAt(label, label.node()->position(), camera);
}

engine::Rect CountLabelLayout::ScreenRectAt(const engine::WorldText& label, const engine::Vec3& centre,
                                            const engine::Camera& camera) {
  const engine::Vec3 at = camera.WorldToScreenPoint(centre);
  // Pixels per world unit at the count's distance, across the view.
  const engine::Vec3 aside = camera.WorldToScreenPoint(centre + camera.node()->right());
  const float perUnit = std::hypot(aside.x - at.x, aside.y - at.y) * label.node()->lossyScale().x * label.size;
  const auto characters = static_cast<float>(label.text().size());
  const float halfWidth = perUnit * (characters * kDigitWidth + (label.icon.empty() ? 0.0f : kSymbolWidth)) * 0.5f +
                          perUnit * kMargin;
  const float halfHeight = perUnit * (kLineHeight * 0.5f + kMargin);
  return {{at.x - halfWidth, at.y - halfHeight}, {at.x + halfWidth, at.y + halfHeight}};
}

std::vector<MultiObjectController*> CountLabelLayout::CellsShowingCounts() {
  std::vector<MultiObjectController*> cells;
  CollectCellsShowingCounts(cells);
  return cells;
}

void CountLabelLayout::CollectCellsShowingCounts(std::vector<MultiObjectController*>& cells) {
  cells.clear();
  const GridManager* board = GridManager::instance;
  if (board == nullptr || board->StackContainer == nullptr) return;
  // Every cell, the current one too, stands in the stack container.
  for (engine::Node* child : board->StackContainer->children()) {
    auto* cell = child->activeInHierarchy() ? child->GetComponent<MultiObjectController>() : nullptr;
    if (cell != nullptr && cell->stackedCountLabel != nullptr && cell->stackedCountLabel->node()->activeInHierarchy() &&
        !cell->stackedCountLabel->text().empty())
      cells.push_back(cell);
  }
}

void CountLabelLayout::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main;
  if (camera == nullptr) return;
  // The buffers are the component's, so that a frame allocates nothing once they have grown.
  CollectCellsShowingCounts(cells_);
  order_.clear();
  for (MultiObjectController* cell : cells_) order_.push_back({cell, camera->WorldToScreenPoint(cell->CountRestingPlace()).z});
  std::stable_sort(order_.begin(), order_.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
  std::vector<engine::Rect>& taken = taken_;
  taken.clear();
  for (const Placed& placed : order_) {
    const engine::WorldText& label = *placed.cell->stackedCountLabel;
    const engine::Vec3 rest = placed.cell->CountRestingPlace();
    engine::Vec3 where = rest;
    engine::Rect rect = ScreenRectAt(label, where, *camera);
    const auto covers = [&taken](const engine::Rect& r) {
      return std::any_of(taken.begin(), taken.end(), [&r](const engine::Rect& t) { return t.Overlaps(r); });
    };
    for (float lift = kLiftStep; covers(rect) && lift <= kMostLift; lift += kLiftStep) {
      where = rest + engine::Vec3{0.0f, lift, 0.0f};
      rect = ScreenRectAt(label, where, *camera);
    }
    // Moved only when it must, so that a still board stays a picture that need not be read again.
    engine::Node* node = label.node();
    if (engine::mathf::Distance(node->position(), where) > kStill) node->SetPosition(where);
    taken.push_back(rect);
  }
}

}  // namespace tenstack
