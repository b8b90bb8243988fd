#pragma once
// The effects of the game scene: the theme, the four pooled effect templates with their containers, the
// number effect, and the pools' keeper.
#include "effects/theme.hpp"
#include "effects/vfx_controller.hpp"
#include "engine/scene.hpp"

namespace tenstack::scenes {

// Adds the theme manager and the effect pools' controller with its authored templates; the pools are
// filled when the scene starts.
VFXController* AddEffects(engine::Scene& scene, const Theme& theme);

}  // namespace tenstack::scenes
