#include "scenes/play_prefabs.hpp"

#include "board/object_pooling.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "play/interaction_controller.hpp"
#include "play/level_keeper.hpp"
#include "play/stack_slot_manager.hpp"
#include "play/turn_time_scale.hpp"
#include "scenes/stack_prefabs.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack::scenes {

namespace {
// A sprite turned from its upright plane to lie on the ground.
engine::SpriteRenderer* AddFlatSprite(engine::Scene& scene, engine::Node* parent, const char* name, const char* sprite,
                                      engine::Vec2 size, engine::Color colour) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* renderer = node->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->color = colour;
  return renderer;
}

// The trace runs from the cell's middle to the board's front row, just above the shadow.
constexpr float kTraceLength = 1.4f;
}  // namespace

engine::Node* MakeLaneMarker(engine::Scene& scene, engine::Node* parent) {
  engine::SpriteRenderer* marker =
      AddFlatSprite(scene, parent, "WaveObject", "lane_marker", {0.95f, 0.95f}, {1.0f, 1.0f, 1.0f, 0.6f});
  marker->node()->SetActive(false);
  return marker->node();
}

engine::Node* MakePlayableStackCell(engine::Scene& scene, engine::Node* parent) {
  engine::Node* cellNode = MakeStackCell(scene, parent);
  auto* cell = cellNode->GetComponent<MultiObjectController>();
  engine::SpriteRenderer* trace =
      AddFlatSprite(scene, cellNode, "TargetTrace", "target_trace", {0.8f, kTraceLength}, {1.0f, 1.0f, 1.0f, 0.5f});
  trace->node()->SetLocalPosition({0.0f, 0.01f, kTraceLength / 2.0f});
  trace->node()->SetActive(false);
  cell->targetTrace = trace->node();
  cell->traceSpriteRenderer = trace;
  return cellNode;
}

void AddPlay(engine::Scene& scene) {
  if (ObjectPooling* pools = engine::Required(ObjectPooling::instance, "ObjectPooling")) pools->MultiObjectController = MakePlayableStackCell;
  scene.CreateNode("StackSlotManager")->AddComponent<StackSlotManager>()->targetPos = kCurrentCellPlace;
  auto* input = scene.CreateNode("InteractionController")->AddComponent<InteractionController>();
  input->waveObject = MakeLaneMarker(scene, nullptr);
  // Boards of three to seven lanes take their border from the lane count; this one serves the others:
  // the outer lanes of two, and a little play around the single lane of one.
  input->borderValue = 0.5f;
  scene.CreateNode("TurnTimeScale")->AddComponent<TurnTimeScale>();
  scene.CreateNode("LevelKeeper")->AddComponent<LevelKeeper>();
}

}  // namespace tenstack::scenes
