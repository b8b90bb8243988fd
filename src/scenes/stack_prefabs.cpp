#include "scenes/stack_prefabs.hpp"

#include "board/object_pooling.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "play/stack_slot_sequence_controller.hpp"
#include "stacks/count_label_layout.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/object_stack_up_controller.hpp"
#include "stacks/shadow_handler.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack::scenes {

namespace {
// Pooled objects appear here, out of sight below the board, until their users place them.
const engine::Vec3 kPoolPosition{0.0f, -10.0f, 0.0f};

// A disk is 0.8 across and 0.2 thick, a little less than the 0.22 step between two disks.
const engine::Vec3 kDiskShape{0.8f, 0.2f, 0.8f};

engine::WorldText* AddHiddenLabel(engine::Scene& scene, engine::Node* parent, float size) {
  engine::Node* node = scene.CreateNode("CountLabel", parent);
  auto* label = node->AddComponent<engine::WorldText>();
  label->size = size;
  node->SetActive(false);
  return label;
}

// The shape sits on a child so that the pools, which reset a piece's scale to one, leave it alone.
engine::MeshRenderer* AddShape(engine::Scene& scene, engine::Node* parent, engine::MeshKind kind,
                               const engine::Vec3& scale, const engine::Vec3& offset) {
  engine::Node* shape = scene.CreateNode("Mesh", parent);
  shape->SetLocalScale(scale);
  shape->SetLocalPosition(offset);
  auto* renderer = shape->AddComponent<engine::MeshRenderer>();
  renderer->mesh = kind;
  return renderer;
}

template <typename T>
engine::Node* NodeWith(engine::Scene& scene, engine::Node* parent, const char* name) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->AddComponent<T>();
  return node;
}
}  // namespace

engine::Node* MakeDisk(engine::Scene& scene, engine::Node* parent) {
  engine::Node* disk = scene.CreateNode("Disk", parent);
  AddShape(scene, disk, engine::MeshKind::Cylinder, kDiskShape, {0.0f, 0.0f, 0.0f});
  auto* controller = disk->AddComponent<SphereObjectController>();
  controller->stackedCountLabel = AddHiddenLabel(scene, disk, 0.25f);
  return disk;
}

engine::Node* MakeObstacle(engine::Scene& scene, engine::Node* parent) {
  engine::Node* obstacle = scene.CreateNode("Obstacle", parent);
  AddShape(scene, obstacle, engine::MeshKind::Box, {0.8f, 0.8f, 0.8f}, {0.0f, 0.4f, 0.0f})->material->color = {
      0.35f, 0.35f, 0.38f, 1.0f};
  obstacle->AddComponent<BaseObjectController>()->baseObject = std::make_unique<Obstacle>();
  return obstacle;
}

engine::Node* MakeStack(engine::Scene& scene, engine::Node* parent) {
  return NodeWith<ObjectStackUpController>(scene, parent, "ObjectStackUpController");
}

engine::Node* MakeStackCell(engine::Scene& scene, engine::Node* parent) {
  engine::Node* cellNode = scene.CreateNode("MultiObjectController", parent);
  auto* cell = cellNode->AddComponent<MultiObjectController>();
  cell->stackedCountLabel = AddHiddenLabel(scene, cellNode, 0.4f);
  // A cell's count stays readable behind the taller stacks nearer the camera. (A disk's label stays inside
  // its stack: the stacks piled on it cover it.)
  cell->stackedCountLabel->hiddenByMeshes = false;

  // Lies on the ground (the sprite's plane turned flat) and reaches toward the player as it grows.
  engine::Node* shadowNode = scene.CreateNode("Shadow", cellNode);
  shadowNode->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  shadowNode->SetLocalPosition({0.0f, 0.005f, 0.0f});
  auto* sprite = shadowNode->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = "shadow";
  sprite->size = {0.9f, 0.0f};
  sprite->color = {0.0f, 0.0f, 0.0f, 0.35f};
  auto* shadow = shadowNode->AddComponent<ShadowHandler>();
  shadow->shadow = sprite;
  cell->shadowHandler = shadow;
  return cellNode;
}

engine::Node* MakeChainSequence(engine::Scene& scene, engine::Node* parent) {
  return NodeWith<StackSlotSequenceController>(scene, parent, "StackSlotSequenceController");
}

engine::Node* MakeFloorTile(engine::Scene& scene, engine::Node* parent) {
  engine::Node* tile = scene.CreateNode("UnderPlane", parent);
  // Its colour is the board's: the grid tints each tile as it places it.
  AddShape(scene, tile, engine::MeshKind::Box, {0.96f, 0.05f, 0.96f}, {0.0f, -0.025f, 0.0f});
  return tile;
}

void AddBoardPieces(engine::Scene& scene, GridManager& grid) {
  grid.objectToPlace = MakeDisk;
  grid.obstacleToPlace = MakeObstacle;
  grid.underPlane = MakeFloorTile;
  engine::Node* poolNode = scene.CreateNode("ObjectPooling");
  poolNode->SetPosition(kPoolPosition);
  auto* pools = poolNode->AddComponent<ObjectPooling>();
  pools->ObjectStackUpController = MakeStack;
  pools->MultiObjectController = MakeStackCell;
  pools->StackSlotSequenceController = MakeChainSequence;
  scene.CreateNode("CountLabelLayout")->AddComponent<CountLabelLayout>();
}

}  // namespace tenstack::scenes
