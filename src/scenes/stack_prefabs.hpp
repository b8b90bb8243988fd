#pragma once
// The authored templates of the board's pooled pieces: disk, obstacle, stack, stack cell and chain
// sequence, and the pools that copy them.
#include "board/grid_manager.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack::scenes {

// A flat coloured cylinder with a hidden count label above it.
engine::Node* MakeDisk(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeObstacle(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeStack(engine::Scene& scene, engine::Node* parent);
// A cell with a hidden count label and a shadow lying on the ground, empty until it grows.
engine::Node* MakeStackCell(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeChainSequence(engine::Scene& scene, engine::Node* parent);
// A plain slab under a board slot.
engine::Node* MakeFloorTile(engine::Scene& scene, engine::Node* parent);

// Gives the grid manager its disk, obstacle and floor templates and adds the pools. The pools must be
// created before the game manager: they take the disk template when the scene starts, before the board
// is built.
void AddBoardPieces(engine::Scene& scene, GridManager& grid);

}  // namespace tenstack::scenes
