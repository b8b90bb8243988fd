#pragma once
// The game's enumerations. Their values are stored and compared as numbers (level files, the save
// store, the state dump), so every value is fixed here and must never be renumbered.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tenstack {

enum class ItemType : std::int32_t {
  Red = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Yellow = 4,
  Pink = 5,
  Purple = 6,
  Orange = 7,
  LightGreen = 8,
  DarkBlue = 9,
  // No disk ever has this colour; it has no assets.
  Dummy = 10,
};

enum class GameStates : std::int32_t { Tutorial = 0, Start = 1, Finish = 2 };

enum class FinishTypes : std::int32_t { Win = 0, Fail = 1 };

enum class TutorialTypes : std::int32_t { Endless = 0, Horizontal = 1, None = 2 };

enum class MultiObjectControllerType : std::int32_t { Default = 0, Booster = 1 };

enum class MovementType : std::int32_t { SimpleInterpolation = 0, EasedInterpolation = 1 };

// Kept outside the canvas controller so that the core does not depend on the interface; the
// controller re-exports it as its nested OnboardingType.
namespace onboarding {
enum class OnboardingType : std::int32_t {
  TUTORIAL1 = 0,
  TUTORIAL2 = 1,
  TUTORIAL3 = 2,
  TUTORIAL4 = 3,
  TUTORIAL5 = 4,
  TUTORIAL6 = 5,
  TUTORIAL7 = 6,
};
}  // namespace onboarding

// The ten colours a disk can have, Red to DarkBlue; they index every per-colour asset table.
inline constexpr int kDiskColourCount = 10;

namespace detail {
// Indexed by the ItemType value.
inline constexpr std::array<std::string_view, 11> kItemTypeNames = {
    "Red",    "Blue",   "Green",      "Cyan",     "Yellow", "Pink",
    "Purple", "Orange", "LightGreen", "DarkBlue", "Dummy",
};
}  // namespace detail

constexpr bool IsDiskColour(ItemType type) {
  const auto value = static_cast<std::int32_t>(type);
  return value >= 0 && value < kDiskColourCount;
}

// The enumerator's name ("Red"), or an empty view for a number outside the enumeration.
constexpr std::string_view ItemTypeName(ItemType type) {
  const auto value = static_cast<std::int32_t>(type);
  if (value < 0 || value >= static_cast<std::int32_t>(detail::kItemTypeNames.size())) return {};
  return detail::kItemTypeNames[static_cast<std::size_t>(value)];
}

// The colour named exactly so (case matters), Dummy included.
constexpr std::optional<ItemType> ItemTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < detail::kItemTypeNames.size(); ++i)
    if (detail::kItemTypeNames[i] == name) return static_cast<ItemType>(i);
  return std::nullopt;
}

}  // namespace tenstack
