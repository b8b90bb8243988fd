/*
 * Takes over the four lists of a loaded theme, looks up a disk colour's preset by index, and
 * passes the first colour set to the interface hook at scene start.
 */
#include "effects/theme_manager.hpp"

#include <cassert>
#include <utility>

#include "core/screen_hooks.hpp"

namespace tenstack {

ThemeManager::ThemeManager(Theme theme)
    : themePresets(std::move(theme.themePresets)),
      colorPresets(std::move(theme.colorPresets)),
      baseCornerSprites(std::move(theme.baseCornerSprites)),
      baseShadows(std::move(theme.baseShadows)) {}

const ThemePreset& ThemeManager::Preset(ItemType itemType) const {
  // The enum's value is the index, so the presets must stand in ItemType order.
  const auto index = static_cast<std::size_t>(itemType);
  assert(index < themePresets.size() && "the theme needs a preset for every disk colour");
  return themePresets[index];
}

void ThemeManager::Start() {
  // A scene without the interface (a test's, say) still plays its effects.
  const auto setColours = ScreenHooks::Current().setInterfaceColours;
  // A default-constructed manager has no colour sets, so entry 0 is read only after this check.
  if (!setColours || colorPresets.empty()) return;
  const ColorPreset& colours = colorPresets[0];
  setColours(colours.UIColor, colours.backgroundColor);
}

}  // namespace tenstack
