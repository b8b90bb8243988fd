#pragma once
// A theme whose every colour and gradient is different, so that a handler that reads the wrong preset or
// the wrong field shows it, and a small scene with only the effects and the speed settings.
#include <functional>

#include "core/enums.hpp"
#include "core/speed_manager.hpp"
#include "effects/theme.hpp"
#include "effects/vfx_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "scenes/effect_prefabs.hpp"

namespace tenstack::testing_support {

// Preset i has bead colour (i / 10, 0.5, 1 - i / 10); its gradients are constant colours told apart by
// their green channel.
inline Theme DistinctTheme() {
  Theme theme;
  for (int i = 0; i < kDiskColourCount; ++i) {
    const float shade = static_cast<float>(i) / 10.0f;
    const auto constant = [shade](float green) { return engine::Gradient::Constant({shade, green, 0.25f, 1.0f}); };
    ThemePreset preset;
    preset.beadColor = {shade, 0.5f, 1.0f - shade, 1.0f};
    preset.beadSprite = "bead";
    preset.centralOrbGradient = constant(0.1f);
    preset.ringGradient = constant(0.2f);
    preset.sparkleTrailGradient = constant(0.3f);
    preset.glowGradient = constant(0.4f);
    preset.trail = constant(0.6f);
    preset.trailFlakes = constant(0.7f);
    theme.themePresets.push_back(preset);
  }
  theme.colorPresets.push_back({{1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.5f, 0.1f, 1}});
  return theme;
}

// The effects alone: the game scene's effect templates and pools, the theme and the speed settings, no
// interface and no board. `configure` may change the pools' authored values before the scene starts.
struct EffectsScene {
  explicit EffectsScene(std::function<void(VFXController&)> configure = {}) {
    engine::Log::SetEcho(false);
    engine.RegisterScene(0, [this, configure](engine::Scene& scene) {
      scene.CreateNode("SpeedManager")->AddComponent<SpeedManager>();
      vfx = scenes::AddEffects(scene, theme);
      if (configure) configure(*vfx);
    });
    engine.LoadSceneImmediately(0);
    // The pools are filled when the scene starts, in its first frame.
    engine.Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  engine::Scene& scene() { return *engine.activeScene(); }

  Theme theme = DistinctTheme();
  engine::Engine engine;
  VFXController* vfx = nullptr;
};

}  // namespace tenstack::testing_support
