#include "scenes/scenes.hpp"

#include "board/grid_manager.hpp"
#include "core/boot_scene_loader.hpp"
#include "core/data_manager.hpp"
#include "core/event_manager.hpp"
#include "ui/game_manager.hpp"
#include "core/game_presets.hpp"
#include "core/level_controller.hpp"
#include "play/level_manager.hpp"
#include "core/speed_manager.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"
#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "scenes/authored_theme.hpp"
#include "scenes/effect_prefabs.hpp"
#include "scenes/hud_prefabs.hpp"
#include "scenes/hud_widgets.hpp"
#include "scenes/play_prefabs.hpp"
#include "scenes/stack_prefabs.hpp"
#include "scenes/view_prefabs.hpp"

namespace tenstack::scenes {

namespace {
constexpr const char* kColourNames[] = {"red",    "blue",   "green",      "cyan",     "yellow",
                                        "pink",   "purple", "orange",     "lightgreen", "darkblue"};

void AddDataManager(engine::Scene& scene) {
  auto* data = scene.CreateNode("DataManager")->AddComponent<DataManager>();
  for (std::size_t i = 0; i < kDiskColours.size(); ++i) {
    const std::string name = kColourNames[i];
    data->objectColors.push_back(kDiskColours[i]);
    data->objectMaterials.push_back({kDiskColours[i], "disk_" + name});
    data->objectTextures.push_back("disk_" + name);
    data->goalSprites.push_back("goal_" + name);
  }
}

// The scene's pace: a throw is answered within a second or two. Cells close up and come in quicker than
// the construction values have them, groups leave a stack closer together and the leftover's emphasis is
// shorter; the jumps and the flights to the goal tiles keep their length.
void AddSpeedManager(engine::Scene& scene) {
  auto* speed = scene.CreateNode("SpeedManager")->AddComponent<SpeedManager>();
  speed->DownwardDuration = 0.4f;
  speed->WaitingDurationBetweenTenItemGroups = 0.25f;
  speed->RemainingFocusDuration = 0.75f;
  speed->JumpDuration = 0.25f;
  speed->MovingGoalsDuration = 0.4f;
}

}  // namespace

void BuildBootScene(engine::Scene& scene) {
  scene.CreateNode("BootSceneLoader")->AddComponent<BootSceneLoader>();
  // The game's name over the background while the game scene is on its way.
  engine::Node* canvasNode = scene.CreateNode("Canvas");
  auto* canvas = canvasNode->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  canvas->scaleMode = engine::CanvasScaleMode::ExpandToScreen;
  canvas->referenceResolution = {1080.0f, 1920.0f};
  engine::Node* title = hud::Element(scene, canvasNode, "Title", hud::kCentre, {0.0f, 120.0f}, {960.0f, 240.0f});
  hud::Label(title, "Tenstack", 170.0f);
}

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  // The hub first: the game state and the interface subscribe to it when they are created, in this order.
  scene.CreateNode("EventManager")->AddComponent<EventManager>();
  scene.CreateNode("LevelController")->AddComponent<LevelController>();
  scene.CreateNode("GamePresets")->AddComponent<GamePresets>();
  AddSpeedManager(scene);
  AddDataManager(scene);
  engine::Node* cameraNode = scene.CreateNode("Main Camera");
  cameraNode->AddComponent<engine::Camera>();
  cameraNode->SetPosition({0.0f, 9.0f, -4.0f});
  cameraNode->SetEulerAngles({55.0f, 0.0f, 0.0f});

  auto* levels = scene.CreateNode("LevelManager")->AddComponent<LevelManager>();
  levels->GridLevels = content.levels;

  engine::Node* canvasNode = scene.CreateNode("Canvas");
  CanvasController::ProgressSettings progress;
  progress.levelCount = static_cast<int>(content.levels.size());
  canvasNode->AddComponent<CanvasController>(progress);
  canvasNode->AddComponent<engine::Canvas>();
  canvasNode->AddComponent<UIController>();
  AddHud(scene, canvasNode);
  AddEffects(scene, content.theme);

  // The board's frame, the camera framing and the movement, which every disk of the first cell needs.
  AddBoardView(scene);
  auto* grid = scene.CreateNode("GridManager")->AddComponent<GridManager>();
  grid->StackContainer = scene.CreateNode("StackContainer");
  grid->baseContainer = scene.CreateNode("BaseContainer");
  AddBoardPieces(scene, *grid);
  if (!content.theme.colorPresets.empty()) {
    grid->lightFloorColor = content.theme.colorPresets[0].lightBaseShapeColor;
    grid->darkFloorColor = content.theme.colorPresets[0].darkBaseShapeColor;
  }
  scene.CreateNode("GameManager")->AddComponent<GameManager>();
  AddPlay(scene);
}

void RegisterScenes(engine::Engine& engine, const GameContent& content) {
  engine.RegisterScene(kBootScene, [](engine::Scene& scene) { BuildBootScene(scene); });
  engine.RegisterScene(kGameScene, [&content](engine::Scene& scene) { BuildGameScene(scene, content); });
}

}  // namespace tenstack::scenes
