// The per-colour registries come from the first game scene's assets and outlive scene reloads.
#include <gtest/gtest.h>

#include "core/data_manager.hpp"
#include "core/global_variables.hpp"
#include "core/speed_manager.hpp"
#include "game/spine_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

// The registries are keyed by item type, and a type's number is its index in the asset arrays.
// Index 0 is Red in all four of them, so an array in another order would give disks the wrong
// look.
TEST(GlobalVariablesTest, EachRegistryHoldsTheTenColoursFromTheMatchingAssetArray) {
  SpineGame game;
  game.Open();
  const DataManager& data = *DataManager::instance;
  const auto& materials = GlobalVariables::ObjectMaterialTypeMaterialPair();
  const auto& textures = GlobalVariables::ObjectTextureTypeTexturePair();
  const auto& colours = GlobalVariables::ObjectColorTypeColorPair();
  const auto& sprites = GlobalVariables::ObjectSpriteTypeSpritePair();
  // The sizes are asserted before the lookups, because at() throws on a missing colour.
  ASSERT_EQ(materials.size(), 10u);
  ASSERT_EQ(textures.size(), 10u);
  ASSERT_EQ(colours.size(), 10u);
  ASSERT_EQ(sprites.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    auto colour = static_cast<ItemType>(i);
    // Materials are compared field by field, texture and tint.
    EXPECT_EQ(materials.at(colour).mainTexture, data.objectMaterials[i].mainTexture);
    EXPECT_EQ(materials.at(colour).color, data.objectMaterials[i].color);
    EXPECT_EQ(textures.at(colour), data.objectTextures[i]);
    EXPECT_EQ(colours.at(colour), data.objectColors[i]);
    EXPECT_EQ(sprites.at(colour), data.goalSprites[i]);
  }
  // Dummy is no disk colour and must not get an entry.
  EXPECT_EQ(textures.count(ItemType::Dummy), 0u);
}

TEST(GlobalVariablesTest, AReloadedSceneDoesNotRebuildTheRegistries) {
  SpineGame game;
  game.Open();
  // This has to be a copy: a reference into the registry would change along with it and hide a
  // rebuild.
  const std::string firstRed = GlobalVariables::ObjectTextureTypeTexturePair().at(ItemType::Red);
  game.engine->LoadSceneImmediately(scenes::kGameScene);
  // Changed before the new scene's first frame, so a registry filled again at that point would
  // pick up the new name and fail the check.
  DataManager::instance->objectTextures[0] = "changed_in_the_new_scene";
  game.Step();
  EXPECT_EQ(GlobalVariables::ObjectTextureTypeTexturePair().at(ItemType::Red), firstRed);
}

// Pins the values a speed manager has before any scene sets its own, since code that adds a bare
// component runs on these.
TEST(SpeedManagerTest, TunablesStartAtTheirDefaults) {
  SpineGame game;
  // The game scene authors values of its own; a component made afresh has the construction values.
  game.Open(scenes::kBootScene);
  // The values are read straight after the component is added, with no frame stepped in between.
  const SpeedManager& speeds = *game.engine->activeScene()->CreateNode("Speeds")->AddComponent<SpeedManager>();
  struct Case {
    const char* name;
    float actual;
    float expected;
  };
  // Each row carries its field's name because the loop would otherwise report only two numbers.
  for (Case c : {Case{"DownwardDuration", speeds.DownwardDuration, 1.0f},
                 Case{"SpeedItemsToGoal", speeds.SpeedItemsToGoal, 10.0f},
                 Case{"ScaleRatio", speeds.ScaleRatio, 0.1f},
                 Case{"InitializeSpeedUp", speeds.InitializeSpeedUp, 200.0f},
                 Case{"WaitingDurationBetweenTenItemGroups", speeds.WaitingDurationBetweenTenItemGroups, 0.5f},
                 Case{"JumpDuration", speeds.JumpDuration, 0.3f},
                 Case{"InitialDelayTimeBetweenJumps", speeds.InitialDelayTimeBetweenJumps, 0.005f},
                 Case{"RemainingFocusDuration", speeds.RemainingFocusDuration, 1.5f},
                 Case{"MovingGoalsDuration", speeds.MovingGoalsDuration, 0.5f}})
    EXPECT_FLOAT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
}  // namespace tenstack
