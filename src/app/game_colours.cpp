/*
 * Looks a name up in the game data's parallel lists, where index i joins goal sprite, texture and
 * colour; the first match wins, and name lists may be shorter.
 */
#include "app/game_colours.hpp"

#include "core/data_manager.hpp"

namespace tenstack::app {

std::optional<engine::Color> GameColourOf(const std::string& name) {
  const DataManager* data = DataManager::instance;
  if (!data) return std::nullopt;
  for (std::size_t i = 0; i < data->objectColors.size(); ++i) {
    bool named = (i < data->goalSprites.size() && data->goalSprites[i] == name) ||
                 (i < data->objectTextures.size() && data->objectTextures[i] == name);
    if (named) return data->objectColors[i];
  }
  return std::nullopt;
}

}  // namespace tenstack::app
