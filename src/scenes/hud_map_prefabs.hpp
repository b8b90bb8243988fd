#pragma once
// The level map's screen: a bar with the title, the total of stars and the way back, the winding path of
// level stops in the middle and the control that plays the current level; and the header's control that
// opens it (the level pill).
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::scenes::hud {

// A whole-screen layer over the finish panels, hidden until opened.
void AddLevelMap(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);

}  // namespace tenstack::scenes::hud
