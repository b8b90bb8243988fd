#pragma once
// Reads the authored theme (content/theme.json) and checks it as a whole: a preset for every disk colour,
// every colour and gradient well formed, at least one colour preset. A problem names the file, the field
// and the value; a theme with any problem is refused. Nothing here throws.
//
//   { "themePresets": { "Red": { "beadColor": "#E8383D", "beadSprite": "bead_red",
//                                "trail": { "colorKeys": [ { "color": "#FFFFFF", "time": 0 } ],
//                                           "alphaKeys": [ { "alpha": 1, "time": 0 } ] }, ... }, ... },
//     "colorPresets": [ { "lightBaseShapeColor": "#...", "darkBaseShapeColor": "#...",
//                         "backgroundColor": "#...", "UIColor": "#..." } ],
//     "baseCornerSprites": [ "..." ], "baseShadows": [ "..." ] }
//
// Colours are written "#RRGGBB" or "#RRGGBBAA"; key times and alphas run from 0 to 1. Sprites are names of
// the content.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effects/theme.hpp"

namespace tenstack {

struct ThemeLoadResult {
  // Set only when the theme has no problem.
  std::optional<Theme> theme;
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

// `fileName` only names the file in the problems.
ThemeLoadResult LoadThemeFromText(std::string_view fileName, std::string_view text);
ThemeLoadResult LoadThemeFile(const std::filesystem::path& path);

// The theme shipped with the game.
std::filesystem::path DefaultThemePath();

}  // namespace tenstack
