#pragma once
// The HUD on a screen wider than tall: a column at each side of the board, so that the board keeps the
// screen's whole height. The left column is the header stood upright: the level and the coins at its top,
// the restart and settings controls at its foot, under the left thumb. The right column holds the goals
// card at its top and the tip control at its foot, under the right thumb. The onboarding's message stands
// in the middle of the left column; the settings card comes down to the middle of the screen.
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace tenstack::scenes {

// The canvas on a wide screen: this reference size whole, grown along the longer side.
inline constexpr engine::Vec2 kWideReferenceScreen{1920.0f, 1200.0f};
// Each column's width, and what lies between a column and the screen's edge (also at the top and bottom).
inline constexpr float kWideColumnWidth = 320.0f;
inline constexpr float kWideEdge = 30.0f;
// What the board keeps clear at each side of a wide screen: a column with its edge and a gap.
inline constexpr float kWideBoardSideBand = kWideColumnWidth + kWideEdge + 10.0f;

// Gives the HUD built on the canvas node its wide placements (through an OrientationLayout on the node).
void AddWideLayout(engine::Node* canvasNode);

}  // namespace tenstack::scenes
