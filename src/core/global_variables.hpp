#pragma once
// Tags and constants shared by every part of the game. Static members only: nothing creates one.
#include <cstdint>
#include <map>
#include <string>

#include "core/enums.hpp"
#include "engine/math.hpp"
#include "engine/rendering/material.hpp"

namespace tenstack {

class GlobalVariables {
 public:
  // Per-colour registries, filled from the scene's DataManager the first time any of them is read and
  // never again for the rest of the run (a reloaded scene keeps the first assets).
  static const std::map<ItemType, engine::Material>& ObjectMaterialTypeMaterialPair();
  static const std::map<ItemType, std::string>& ObjectTextureTypeTexturePair();
  static const std::map<ItemType, engine::Color>& ObjectColorTypeColorPair();
  static const std::map<ItemType, std::string>& ObjectSpriteTypeSpritePair();

  // Scene tag of every stack cell placed on the board.
  static const std::string BaseObjectTag;
  // Reserved tag names; the grid game places neither kind.
  static const std::string ObstacleObjectTag;
  static const std::string MinusObjectTag;

  // Vertical step between two disks of a stack, in world units.
  static constexpr float ObjectHeight = 0.22f;
  // Disks inserted with scaling stack at half the step.
  static constexpr float ObjectHeightDivededValue = 2.0f;
  // Kept for the record: the build speed in use is the speed manager's.
  static constexpr float InitializeSpeedUp = 100.0f;
  // Disks leave a stack in groups of exactly this many; a goal counts such groups.
  static constexpr std::int32_t MajorGameValue = 10;
  // The moves a continue after a loss gives.
  static constexpr std::int32_t ContinueMoves = 5;
};

}  // namespace tenstack
