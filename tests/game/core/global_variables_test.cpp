// The per-colour registries come from the first game scene's assets and outlive scene reloads; the speed
// tunables pace the turn.
#include <gtest/gtest.h>

#include "core/data_manager.hpp"
#include "core/global_variables.hpp"
#include "core/speed_manager.hpp"
#include "game/play/turn_test_support.hpp"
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

// What the tunables do: those that pace a turn make the same throw keep input closed for longer when they
// are longer; the drop of the cells behind runs while input is open again. The throw merges a Red stack
// into the lane's, whose chain gathers a group of ten that leaves for its goal, shows the three disks
// left over, empties the entry cell and brings a new one in from behind.
struct TunableCase {
  const char* name;
  float SpeedTunables::*tunable;
  bool pacesTheTurn;
};

class SpeedTunableTest : public ::testing::TestWithParam<TunableCase> {};

int FramesOfTheThrow(float SpeedTunables::*tunable, float factor) {
  using testing_support::Layout;
  using testing_support::Stacks;
  Layout layout(3, std::vector<Stacks>(2, Stacks{{ItemType::Purple, 3}}));
  layout[1] = {{{ItemType::Red, 4}}, {{ItemType::Yellow, 2}, {ItemType::Red, 5}}};
  testing_support::TurnBoard board(layout);
  if (tunable) SpeedManager::Instance->*tunable *= factor;
  board.MakeCurrent({{ItemType::Blue, 2}, {ItemType::Red, 4}});
  board.Throw(1);
  return board.StepUntilInputReopens();
}

TEST_P(SpeedTunableTest, DoubledItKeepsInputClosedLongerWhenItPacesTheTurn) {
  const TunableCase& c = GetParam();
  const int atConstruction = FramesOfTheThrow(nullptr, 1.0f);
  ASSERT_GT(atConstruction, 0);
  const int doubled = FramesOfTheThrow(c.tunable, 2.0f);
  ASSERT_GT(doubled, 0);
  if (c.pacesTheTurn)
    EXPECT_GT(doubled, atConstruction);
  else
    EXPECT_EQ(doubled, atConstruction);
}

INSTANTIATE_TEST_SUITE_P(
    Tunables, SpeedTunableTest,
    ::testing::Values(TunableCase{"JumpDuration", &SpeedTunables::JumpDuration, true},
                      TunableCase{"WaitingDurationBetweenTenItemGroups", &SpeedTunables::WaitingDurationBetweenTenItemGroups, true},
                      TunableCase{"MovingGoalsDuration", &SpeedTunables::MovingGoalsDuration, true},
                      TunableCase{"RemainingFocusDuration", &SpeedTunables::RemainingFocusDuration, true},
                      TunableCase{"DownwardDuration", &SpeedTunables::DownwardDuration, false}),
    [](const ::testing::TestParamInfo<TunableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenstack
