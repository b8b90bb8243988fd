#include "scenes/view_prefabs.hpp"

#include "board/environment_manager.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "movement/movement_manager.hpp"
#include "scenes/hud_wide_layout.hpp"

namespace tenstack::scenes {

namespace {
using engine::Color;
using engine::MeshKind;
using engine::Vec3;

constexpr Color kWallColour{0.82f, 0.74f, 0.62f, 1.0f};
constexpr Color kCornerColour{0.70f, 0.60f, 0.48f, 1.0f};
constexpr Color kGroundColour{0.47f, 0.66f, 0.42f, 1.0f};
constexpr Color kSingleStackSpawnerColour{0.45f, 0.58f, 0.80f, 1.0f};
constexpr Color kSpawnerColour{0.80f, 0.56f, 0.44f, 1.0f};
constexpr Color kBackdropColour{0.16f, 0.22f, 0.35f, 1.0f};

// A piece: an empty root that the frame places, turns and scales, with its shape on a child so that the
// shape's own size survives the placement.
engine::Node* MakePiece(engine::Scene& scene, engine::Node* parent, const char* name, MeshKind mesh, Color colour,
                        Vec3 size, Vec3 offset) {
  engine::Node* root = scene.CreateNode(name, parent);
  engine::Node* shape = scene.CreateNode("Mesh", root);
  shape->SetLocalPosition(offset);
  shape->SetLocalScale(size);
  auto* renderer = shape->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->material->color = colour;
  return root;
}

// A box standing on the ground.
engine::Node* MakeBlock(engine::Scene& scene, engine::Node* parent, const char* name, Color colour, Vec3 size) {
  return MakePiece(scene, parent, name, MeshKind::Box, colour, size, {0, size.y / 2, 0});
}
}  // namespace

engine::Node* MakeSidePiece(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "SidePiece", kWallColour, {0.4f, 0.5f, 1.0f});
}

engine::Node* MakeOutwardGround(engine::Scene& scene, engine::Node* parent) {
  return MakePiece(scene, parent, "OutwardGround", MeshKind::Box, kGroundColour, {1.0f, 0.1f, 1.0f}, {0, -0.05f, 0});
}

engine::Node* MakeFramePost(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "FramePost", kCornerColour, {0.3f, 0.9f, 0.3f});
}

engine::Node* MakeFrontLeftCorner(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "FrontLeftCorner", kCornerColour, {0.6f, 0.7f, 0.6f});
}

engine::Node* MakeFrontRightCorner(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "FrontRightCorner", kCornerColour, {0.6f, 0.7f, 0.6f});
}

// Placed turned a quarter about y, so their length runs across the lane.
engine::Node* MakeSingleStackSpawner(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "SingleStackSpawner", kSingleStackSpawnerColour, {0.6f, 0.5f, 1.0f});
}

engine::Node* MakeSpawner(engine::Scene& scene, engine::Node* parent) {
  return MakeBlock(scene, parent, "Spawner", kSpawnerColour, {0.6f, 0.5f, 1.0f});
}

engine::Node* MakeBackdrop(engine::Scene& scene, engine::Node* parent) {
  return MakePiece(scene, parent, "Backdrop", MeshKind::Quad, kBackdropColour, {40.0f, 24.0f, 1.0f}, {0, 8.0f, 0});
}

void AuthorCameraPositions(CameraManager& camera) {
  // Looking down at 55 degrees, a board is as large as the screen's width allows: narrower screens stand
  // the camera farther back. The default shape covers every phone from 19.5:9 to 9:16 and beyond.
  camera.PositionOfDefaultRow7 = {0, 15.3f, -9.6f};
  camera.PositionOfDefaultRow6 = {0, 14.0f, -7.9f};
  camera.PositionOfDefaultRow5 = {0, 12.7f, -6.2f};
  camera.PositionOf2x3Row7 = {0, 12.0f, -5.4f};
  camera.PositionOf2x3Row6 = {0, 11.0f, -4.2f};
  camera.PositionOf2x3Row5 = {0, 10.1f, -3.0f};
  camera.PositionOf3x4Row7 = {0, 11.1f, -4.3f};
  camera.PositionOf3x4Row6 = {0, 10.3f, -3.2f};
  camera.PositionOf3x4Row5 = {0, 9.4f, -2.2f};
  camera.PositionOf9x20Row7 = {0, 16.0f, -10.4f};
  camera.PositionOf9x20Row6 = {0, 14.6f, -8.6f};
  camera.PositionOf9x20Row5 = {0, 13.2f, -6.9f};
  // Wide screens: the board between the HUD's columns.
  camera.WideReference = kWideReferenceScreen;
  camera.WideSideBand = kWideBoardSideBand;
  camera.WideEdgeBand = kWideEdge;
}

void AddBoardView(engine::Scene& scene) {
  scene.CreateNode("MovementManager")->AddComponent<MovementManager>(MovementType::SimpleInterpolation);

  auto* environment = scene.CreateNode("EnvironmentManager")->AddComponent<EnvironmentManager>();
  environment->environmentTemplates = {MakeSidePiece, MakeOutwardGround, MakeFramePost, MakeFrontLeftCorner,
                                       MakeFrontRightCorner};
  environment->spawner = {MakeSingleStackSpawner, MakeSpawner};
  environment->environementContainer = scene.CreateNode("EnvironmentContainer");
  // Behind a board of the usual depth until the level's board puts it in place.
  environment->backObject = MakeBackdrop(scene, nullptr);
  environment->backObject->SetPosition({0, 0, 7.5f});

  AuthorCameraPositions(*scene.CreateNode("CameraManager")->AddComponent<CameraManager>());
}

}  // namespace tenstack::scenes
