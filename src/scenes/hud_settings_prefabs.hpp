#pragma once
// The settings: a gear control in the header and the panel it opens, with a switch each for the sound,
// the vibration (only where the device can vibrate) and the colour symbols; and the symbol of a goal
// tile's colour.
#include "engine/interface/image.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::scenes::hud {

// On the header's bar, beside the restart control.
void AddSettingsButton(engine::Scene& scene, engine::Node* bar, CanvasController& canvas);
// A whole-screen layer: while it shows, its dim keeps touches off the board.
void AddSettingsPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);
// The symbol in a goal tile's corner, hidden until the goal is set.
engine::Image* AddGoalSymbol(engine::Scene& scene, engine::Node* tile);

}  // namespace tenstack::scenes::hud
