#pragma once
// The authored pieces of the board's view: the frame's templates, the back-row pieces, the backdrop, the
// camera positions per screen shape, and the movement the board uses.
#include "board/camera_manager.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack::scenes {

// A low wall beside a cell row, running along the lanes.
engine::Node* MakeSidePiece(engine::Scene& scene, engine::Node* parent);
// A ground tile running outwards from the frame.
engine::Node* MakeOutwardGround(engine::Scene& scene, engine::Node* parent);
// A post; kept in the template list at the place the frame leaves unused.
engine::Node* MakeFramePost(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeFrontLeftCorner(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeFrontRightCorner(engine::Scene& scene, engine::Node* parent);
// Back-row pieces, one per lane: for single-stack stages, and for the rest.
engine::Node* MakeSingleStackSpawner(engine::Scene& scene, engine::Node* parent);
engine::Node* MakeSpawner(engine::Scene& scene, engine::Node* parent);
// A wide upright panel behind the board.
engine::Node* MakeBackdrop(engine::Scene& scene, engine::Node* parent);

// The twelve positions, chosen so that every board of 1 to 7 lanes and 3 to 8 cells deep, with its side
// frame and the current cell in front, lies inside the screen below the header for the game camera's
// rotation and field of view; and for wide screens, the room the HUD's columns leave the board.
void AuthorCameraPositions(CameraManager& camera);

// The environment manager with its templates, container and backdrop, the movement manager and the
// camera framing. Add it before the grid and game managers.
void AddBoardView(engine::Scene& scene);

}  // namespace tenstack::scenes
