/*
 * Converts player kinds to text names and back through one shared table, so both directions agree.
 */
#include "app/player_kind.hpp"

#include <utility>

namespace tenstack::app {

namespace {
constexpr std::pair<PlayerKind, const char*> kNames[] = {
    {PlayerKind::Bot, "bot"}, {PlayerKind::Casual, "casual"}, {PlayerKind::Random, "random"}};
}  // namespace

// The match is exact, case included: "bot" is found, "Bot" gives nullopt.
std::optional<PlayerKind> ParsePlayerKind(std::string_view name) {
  for (const auto& [kind, text] : kNames)
    if (name == text) return kind;
  return std::nullopt;
}

const char* PlayerKindName(PlayerKind kind) {
  for (const auto& [known, text] : kNames)
    if (known == kind) return text;
  return "?";
}

}  // namespace tenstack::app
