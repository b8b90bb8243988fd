#pragma once
// The per-colour assets of the game scene, indexed by ItemType value; the colour registries are filled
// from the first one.
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rendering/material.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class DataManager : public engine::Component {
 public:
  static inline thread_local DataManager* instance = nullptr;

  // At least ten of each, in ItemType order. Textures and sprites are named in the content.
  std::vector<engine::Material> objectMaterials;
  std::vector<std::string> objectTextures;
  std::vector<engine::Color> objectColors;
  std::vector<std::string> goalSprites;

 private:
  engine::StaticSlot<DataManager> slot_{instance, this};
};

}  // namespace tenstack
