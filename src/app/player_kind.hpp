#pragma once
// Who throws when the game plays itself: the bot (the throw advisor's best lane), the casual player (the
// best lane often, a plausible one otherwise) or random throws. Named on the command line by --player.
#include <optional>
#include <string_view>

namespace tenstack::app {

enum class PlayerKind { Bot, Casual, Random };

// "bot", "casual" or "random"; none for any other name.
std::optional<PlayerKind> ParsePlayerKind(std::string_view name);
const char* PlayerKindName(PlayerKind kind);

}  // namespace tenstack::app
