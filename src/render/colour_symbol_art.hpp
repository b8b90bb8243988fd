#pragma once
// The pictures of the colour symbols ("colour_symbol_0" to "colour_symbol_9", one simple shape per disk
// colour, white with a dark rim so that it reads on any disk) and of the settings control's gear.
#include <optional>
#include <string_view>

#include "render/procedural_art.hpp"

namespace render {

inline constexpr std::string_view kColourSymbolPrefix = "colour_symbol_";
inline constexpr int kColourSymbolCount = 10;

// The symbol a sprite name asks for, or none when the name is not a symbol's.
std::optional<int> ColourSymbolIndex(std::string_view name);
SpriteArt ColourSymbol(int index);
SpriteArt SettingsGear();

}  // namespace render
