#pragma once
// What the HUD says when a tap does nothing at once: the tip's refusal line, the restart confirmation,
// the pause panel of the back key and the warning pulse of the moves box.
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::scenes::hud {

// The line under the tip control, and the pulse on the moves box.
void AddTipRefusal(engine::Scene& scene, engine::Node* tipRow, CanvasController& canvas);
void AddMovesWarning(engine::Node* movesBox);
// Whole-screen panels over the game, under the finish panels.
void AddConfirmRestartPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);
void AddPausePanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);

}  // namespace tenstack::scenes::hud
