#pragma once
// The authored look of the effects and the interface: one colour set per disk colour and the interface
// colour sets. Sprites are named in the content. Loaded from content/theme.json (theme_loader.hpp).
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/rendering/gradient.hpp"

namespace tenstack {

// The colours of one disk colour's effects.
struct ThemePreset {
  // Start colour of every part of an explosion and of a nova's glow.
  engine::Color beadColor;
  std::string beadSprite;
  engine::Gradient centralOrbGradient;
  engine::Gradient ringGradient;
  engine::Gradient sparkleTrailGradient;
  // Colour over lifetime of a nova.
  engine::Gradient glowGradient;
  // The trail's main particles and its flakes.
  engine::Gradient trail;
  engine::Gradient trailFlakes;
};

// One colour set of the interface and the board.
struct ColorPreset {
  engine::Color lightBaseShapeColor;
  engine::Color darkBaseShapeColor;
  engine::Color backgroundColor;
  engine::Color UIColor;
};

struct Theme {
  // Indexed by ItemType value, Red first; one per disk colour.
  std::vector<ThemePreset> themePresets;
  // Entry 0 is the one in use.
  std::vector<ColorPreset> colorPresets;
  std::vector<std::string> baseCornerSprites;
  std::vector<std::string> baseShadows;
};

}  // namespace tenstack
