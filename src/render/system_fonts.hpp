#pragma once
// The desktop's own fonts, looked up through fontconfig as desktop programs do, so that the game finds a
// font wherever the distribution, a Flatpak or the user put it.
#include <string>
#include <string_view>
#include <vector>

namespace render {

// The font the game asks for first, then what fontconfig offers in its place.
inline constexpr std::string_view kWantedFont = "DejaVu Sans:bold";

// The font files fontconfig offers for `kWantedFont`, closest first, keeping only upright, bold,
// proportional TrueType or OpenType faces that hold every character of `needed`; at most `most` of them.
// Empty when fontconfig has none (or cannot be set up).
std::vector<std::string> SystemFontFiles(std::u32string_view needed, std::size_t most = 3);

}  // namespace render
