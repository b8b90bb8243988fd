#pragma once
// The authored scenes: the boot scene (build index 0) and the game scene (build index 1).
#include <vector>

#include "core/level.hpp"
#include "effects/theme.hpp"
#include "engine/engine.hpp"

namespace tenstack::scenes {

inline constexpr int kBootScene = 0;
inline constexpr int kGameScene = 1;

// What the scenes are built from, loaded once at start-up.
struct GameContent {
  std::vector<Level> levels;
  // A preset for every disk colour and at least one colour preset (content/theme.json).
  Theme theme;
};

// Boot scene: waits for the publisher's package (or one second), then opens the game scene.
void BuildBootScene(engine::Scene& scene);
// Game scene: every manager of a level, in the order they must be created.
void BuildGameScene(engine::Scene& scene, const GameContent& content);
// Registers both scenes with the engine; the content must outlive it.
void RegisterScenes(engine::Engine& engine, const GameContent& content);

}  // namespace tenstack::scenes
