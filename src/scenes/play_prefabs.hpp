#pragma once
// The authored pieces of play: the turn controller with the current cell's waiting place, the input
// with its lane marker, and the aiming trace on the stack cell template.
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack::scenes {

// In front of the board's front row (which lies at z = 1), under the stack container.
inline constexpr engine::Vec3 kCurrentCellPlace{0.0f, 0.0f, -0.4f};

// A flat marker lying on the aimed lane's entry cell.
engine::Node* MakeLaneMarker(engine::Scene& scene, engine::Node* parent);
// The stack cell template with its aiming trace: a hidden flat strip reaching from the cell into the lane.
engine::Node* MakePlayableStackCell(engine::Scene& scene, engine::Node* parent);

// The turn controller and the input, and the aiming trace on the pooled stack cells. Add it after the
// game manager and the board's pools: the input reads the level in use and the framed camera when it
// starts, and the cell template is decorated before the first cell is made.
void AddPlay(engine::Scene& scene);

}  // namespace tenstack::scenes
