#pragma once
// The authored heads-up display of the game scene: the header with the restart control, the level label
// and the currency; the game panel with the goal tiles, the move counter, the tip and the undo
// controls; the win and fail panels (the continue control on the latter); the onboarding panel with its hand; the tutorial screens; the clear-cards panel; the panel
// that keeps touches off the board while the header comes in; the tip's lane highlight on the board.
//
// The canvas holds the reference phone screen (1080 x 1920 units) whole on every screen and grows past it
// along the longer side, so the layout hangs from the edges: the header and the goals from the top, inside
// the top fifth of the screen that the camera framing leaves free of the board. A screen wider than tall
// takes the wide layout instead (hud_wide_layout.hpp), with the HUD in columns beside the board.
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack::scenes {

// Builds the interface on the canvas node, which carries the canvas controller, the canvas and the goal
// part, and wires their fields; adds the tutorial manager and the tip's lane highlight.
void AddHud(engine::Scene& scene, engine::Node* canvasNode);

// One goal tile: the colour's icon, the count still to collect in a badge, and the check mark at zero.
engine::Node* MakeGoalTile(engine::Scene& scene, engine::Node* parent);
// A price in coins at the foot of a control that sells something.
void AddPriceTag(engine::Scene& scene, engine::Node* control, float price);
// The burst of confetti over the board on a win.
engine::Node* MakeConfetti(engine::Scene& scene, engine::Node* parent);

}  // namespace tenstack::scenes
