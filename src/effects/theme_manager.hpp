#pragma once
// The theme of the game scene, read by the effect handlers; it colours the interface when the scene starts.
#include <string>
#include <vector>

#include "core/enums.hpp"
#include "effects/theme.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class ThemeManager : public engine::Component {
 public:
  using ThemePreset = tenstack::ThemePreset;
  using ColorPreset = tenstack::ColorPreset;
  static inline thread_local ThemeManager* instance = nullptr;

  ThemeManager() = default;
  explicit ThemeManager(Theme theme);

  std::vector<ThemePreset> themePresets;
  std::vector<ColorPreset> colorPresets;
  std::vector<std::string> baseCornerSprites;
  std::vector<std::string> baseShadows;

  // The colour set of a disk colour; the theme has one for each.
  const ThemePreset& Preset(ItemType itemType) const;

 protected:
  void Start() override;

 private:
  engine::StaticSlot<ThemeManager> slot_{instance, this};
};

}  // namespace tenstack
