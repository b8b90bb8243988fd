/*
 * Fills four maps from colour to asset out of the data manager's lists and hands them out by
 * reference. All four are built together on a thread's first read of any of them, so the data
 * manager has to exist by then: an empty result is kept too.
 */
#include "core/global_variables.hpp"

#include <cassert>

#include "core/data_manager.hpp"

namespace tenstack {

const std::string GlobalVariables::BaseObjectTag = "BaseObject";
const std::string GlobalVariables::ObstacleObjectTag = "ObstacleObject";
const std::string GlobalVariables::MinusObjectTag = "MinusObject";

namespace {
struct Registries {
  std::map<ItemType, engine::Material> materials;
  std::map<ItemType, std::string> textures;
  std::map<ItemType, engine::Color> colors;
  std::map<ItemType, std::string> sprites;
};

// The list position is the colour's number, so entry 3 becomes Cyan's. Entries past the first ten
// are ignored, and Dummy gets no key.
template <typename T>
std::map<ItemType, T> ByColour(const std::vector<T>& assets) {
  assert(assets.size() >= static_cast<std::size_t>(kDiskColourCount) && "every colour needs its asset");
  std::map<ItemType, T> map;
  for (int i = 0; i < kDiskColourCount; ++i) map.emplace(static_cast<ItemType>(i), assets[static_cast<std::size_t>(i)]);
  return map;
}

const Registries& TheRegistries() {
  // Each thread's, as the data manager it is read from is.
  thread_local const Registries registries = [] {
    // Read after the data manager exists; without one the registries stay empty (and the log says why).
    const DataManager* data = engine::Required(DataManager::instance, "DataManager");
    if (!data) return Registries{};
    // Same order as the members of Registries; textures and sprites share a type, so swapping them
    // would still compile.
    return Registries{ByColour(data->objectMaterials), ByColour(data->objectTextures), ByColour(data->objectColors),
                      ByColour(data->goalSprites)};
  }();
  return registries;
}
}  // namespace

const std::map<ItemType, engine::Material>& GlobalVariables::ObjectMaterialTypeMaterialPair() {
  return TheRegistries().materials;
}
const std::map<ItemType, std::string>& GlobalVariables::ObjectTextureTypeTexturePair() {
  return TheRegistries().textures;
}
const std::map<ItemType, engine::Color>& GlobalVariables::ObjectColorTypeColorPair() { return TheRegistries().colors; }
const std::map<ItemType, std::string>& GlobalVariables::ObjectSpriteTypeSpritePair() { return TheRegistries().sprites; }

}  // namespace tenstack
