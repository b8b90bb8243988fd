#include "stacks/count_label_layout.hpp"

#include <algorithm>
#include <cmath>

#include "board/grid_manager.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/node.hpp"
#include "engine/rendering/world_text.hpp"
#include "engine/scene_revision.hpp"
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

bool CountLabelLayout::SameAsLastLayout(const engine::Camera& camera) const {
  return engine::SceneRevision::Current() == laidOut_.revision && camera.fieldOfView == laidOut_.fieldOfView;
}

void CountLabelLayout::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main;
  // The counts are placed for a picture: a run that draws nothing (headless, the bot's) leaves them where
  // their cells put them, and spends nothing on them.
  if (camera == nullptr || !engine::Engine::Current().onRender) return;
  // Nothing that places a count (poses, texts, the screen, the camera) changed since the last layout.
  if (SameAsLastLayout(*camera)) return;
  // The buffers are the component's, so that a frame allocates nothing once they have grown.
  CollectCellsShowingCounts(cells_);
  order_.clear();
  for (MultiObjectController* cell : cells_) order_.push_back({cell, camera->WorldToScreenPoint(cell->CountRestingPlace()).z});
  std::stable_sort(order_.begin(), order_.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
  taken_.clear();
  for (const Placed& placed : order_) {
    const engine::WorldText& label = *placed.cell->stackedCountLabel;
    const engine::Vec3 rest = placed.cell->CountRestingPlace();
    const auto [where, rect] = ClearPlace(label, rest, *camera);
    // Moved only when it must, so that a still board stays a picture that need not be read again.
    engine::Node* node = label.node();
    if (engine::mathf::Distance(node->position(), where) > kStill) node->SetPosition(where);
    taken_.push_back(rect);
  }
  laidOut_ = {engine::SceneRevision::Current(), camera->fieldOfView};
}

bool CountLabelLayout::Covers(const engine::Rect& rect) const {
  return std::any_of(taken_.begin(), taken_.end(), [&rect](const engine::Rect& t) { return t.Overlaps(rect); });
}

CountLabelLayout::Place CountLabelLayout::ClearPlace(const engine::WorldText& label, const engine::Vec3& rest,
                                                     const engine::Camera& camera) const {
  const engine::Rect restRect = ScreenRectAt(label, rest, camera);
  if (!Covers(restRect)) return {rest, restRect};
  // Over a lift of a few steps the perspective barely bends the count's path on the screen, so the steps
  // are tried as shifts of the resting rectangle; the place found is then projected for real, and where
  // that still covers a count the steps go on projected.
  const engine::Vec3 step{0.0f, kLiftStep, 0.0f};
  const engine::Vec3 shift = camera.WorldToScreenPoint(rest + step) - camera.WorldToScreenPoint(rest);
  float lift = kLiftStep;
  for (engine::Rect shifted = restRect; lift <= kMostLift; lift += kLiftStep) {
    shifted.min += engine::Vec2{shift.x, shift.y};
    shifted.max += engine::Vec2{shift.x, shift.y};
    if (!Covers(shifted)) break;
  }
  engine::Vec3 where = rest + engine::Vec3{0.0f, std::min(lift, kMostLift), 0.0f};
  engine::Rect rect = ScreenRectAt(label, where, camera);
  for (; Covers(rect) && lift <= kMostLift; lift += kLiftStep) {
    where = rest + engine::Vec3{0.0f, lift, 0.0f};
    rect = ScreenRectAt(label, where, camera);
  }
  return {where, rect};
}

}  // namespace tenstack
