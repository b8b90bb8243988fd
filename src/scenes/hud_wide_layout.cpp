/*
 * Gives the finished HUD a second set of places for screens wider than tall. AddWideLayout lists
 * elements by their path of node names, finds each with FindPath and hands its rectangle and
 * placement to an OrientationLayout on the canvas node. The nodes must exist first, under exactly
 * these names, and nested entries are measured from parents that the same table moves.
 */
#include "scenes/hud_wide_layout.hpp"

#include <initializer_list>
#include <string_view>

#include "engine/interface/rect_transform.hpp"
#include "engine/log.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/orientation_layout.hpp"

namespace tenstack::scenes {

namespace {

using engine::Vec2;
using Placement = OrientationLayout::Placement;

constexpr Vec2 kLowerLeft{0.0f, 0.0f};
constexpr Vec2 kLowerRight{1.0f, 0.0f};
constexpr Vec2 kUpperMiddle{0.5f, 1.0f};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kLeftMiddle{0.0f, 0.5f};

// One point serves as both anchors and pivot, so the position is the distance from that point of
// the parent and the size is the real size.
Placement Pinned(Vec2 at, Vec2 position, Vec2 size) { return {at, at, at, position, size}; }
// With the anchors apart, the size is added to the span between them: a height of -170 in a parent
// 300 tall gives 130.
Placement Stretched(Vec2 min, Vec2 max, Vec2 pivot, Vec2 position, Vec2 size) { return {min, max, pivot, position, size}; }

struct WidePlace {
  // Names from the canvas node down, separated by '/'.
  std::string_view path;
  Placement placement;
  // Left to what animates it: the header's slide, the tip's shake.
  bool keepPosition = false;
};

// Goes down one name per round, so "Header/HeaderBar" takes two. Returns null as soon as a name is
// not found, and the starting node for an empty path.
engine::Node* FindPath(engine::Node* from, std::string_view path) {
  while (from != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    from = from->FindChild(std::string(path.substr(0, slash)));
    // Without the check, npos + 1 would wrap to 0 and the last name would be searched for again
    // below its own node.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return from;
}

}  // namespace

void AddWideLayout(engine::Node* canvasNode) {
  auto* layout = canvasNode->AddComponent<OrientationLayout>();
  layout->wideReference = kWideReferenceScreen;
  const Vec2 rest = CanvasController::kHeaderRestPosition;
  // The header's bar makes up for where the header rests, so that it fills its column inside the edge.
  const float headerWidth = kWideColumnWidth + 2.0f * kWideEdge;
  const Vec2 inset{-2.0f * kWideEdge, -2.0f * kWideEdge};
  // The undo control lies in the panel, not in the goals' area, so its entry adds the edge itself;
  // its 170 is the tip's 150 plus a gap of 20.
  const WidePlace places[] = {
      {"Header", Stretched({0, 0}, {0, 1}, {0, 1}, rest, {headerWidth, 0}), true},
      {"Header/HeaderBar", Stretched({0, 0}, {1, 1}, kMiddle, -rest, inset)},
      {"Header/HeaderBar/LevelInfo", Pinned(kUpperMiddle, {0, 0}, {300, 100})},
      {"Header/HeaderBar/Currency", Pinned(kUpperMiddle, {13, -130}, {260, 92})},
      {"Header/HeaderBar/RestartButton", Pinned(kLowerLeft, {0, 0}, {116, 116})},
      {"Header/HeaderBar/SettingsButton", Pinned(kLowerLeft, {136, 0}, {116, 116})},
      {"GamePanel/GoalsArea", Stretched({1, 0}, {1, 1}, {1, 0.5f}, {-kWideEdge, 0}, {kWideColumnWidth, -2.0f * kWideEdge})},
      {"GamePanel/GoalsArea/GoalsRow", Stretched({0, 0}, {1, 1}, kMiddle, {0, 0}, {0, 0})},
      {"GamePanel/GoalsArea/GoalsRow/GoalsCard", Pinned(kUpperMiddle, {0, 0}, {kWideColumnWidth, 300})},
      {"GamePanel/GoalsArea/GoalsRow/GoalsCard/Moves", Pinned(kUpperMiddle, {0, -16}, {190, 122})},
      {"GamePanel/GoalsArea/GoalsRow/GoalsCard/GoalGrid", Stretched({0, 0}, {1, 1}, kMiddle, {0, -70}, {-40, -170})},
      {"GamePanel/GoalsArea/GoalsRow/TipButton", Pinned(kLowerRight, {0, 8}, {150, 134}), true},
      {"GamePanel/GoalsArea/GoalsRow/TipRefusal", Pinned(kLowerRight, {0, 170}, {kWideColumnWidth, 60})},
      // Beside the tip at the foot of the goals' column; its line where the tip's shows.
      {"GamePanel/UndoButton", Pinned(kLowerRight, {-kWideEdge - 170, kWideEdge + 8}, {150, 134})},
      {"GamePanel/UndoRefusal", Pinned(kLowerRight, {-kWideEdge, kWideEdge + 170}, {kWideColumnWidth, 60})},
      {"OnboardingPanel/Bubble", Pinned(kLeftMiddle, {kWideEdge, 0}, {kWideColumnWidth, 600})},
      {"SettingsPanel/Card", Pinned(kMiddle, {0, 0}, {860, 860})},
  };
  for (const WidePlace& place : places) {
    engine::Node* node = FindPath(canvasNode, place.path);
    auto* rect = node != nullptr ? node->GetComponent<engine::RectTransform>() : nullptr;
    // A renamed or absent element is logged and skipped, so the others still get their places.
    if (rect == nullptr) {
      engine::Log::Write("The wide layout has no element " + std::string(place.path) + ".");
      continue;
    }
    layout->Add(rect, place.placement, place.keepPosition);
  }
}

}  // namespace tenstack::scenes
