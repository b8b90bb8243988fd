/*
 * Exercises the pools of reusable effect nodes and the two effects with rules of their own, the
 * number text and the plus explosion. A request takes the first entry whose own active flag is
 * off, places and colours it, and switches it on; an explosion switches itself off a second later,
 * which is what returns it to the pool. The tests drive this frame by frame, sixty steps to the
 * second, and read the flags to see which entries are taken. Pool sizes that differ from the game
 * scene's are set through the callback given to EffectsScene.
 */
#include "effects/vfx_controller.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/explosion_handler.hpp"
#include "effects/nova_handler.hpp"
#include "effects/star_handler.hpp"
#include "effects/theme_manager.hpp"
#include "game/effects/effects_test_support.hpp"
#include "engine/rendering/particle_system.hpp"
#include "game/spine_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::EffectsScene;
using testing_support::SpineGame;

// Taken in pool order, so one comparison covers the whole pool and a failure shows which entries
// differ.
std::vector<bool> ActiveFlags(const std::vector<engine::Node*>& pool) {
  std::vector<bool> flags;
  for (const engine::Node* entry : pool) flags.push_back(entry->activeSelf());
  return flags;
}

// Gives -1 for an entry outside the pool, and so also for the nullptr that a full pool returns; a
// failed check then reports a number instead of crashing.
int IndexOf(const std::vector<engine::Node*>& pool, const engine::Node* entry) {
  for (std::size_t i = 0; i < pool.size(); ++i)
    if (pool[i] == entry) return static_cast<int>(i);
  return -1;
}

TEST(EffectPools, GameSceneStartsWithFifteenFreeExplosionsAndTrailsUnderTheirContainersAndNoOthers) {
  SpineGame game;
  game.Open();
  game.Step();
  const VFXController& vfx = *VFXController::instance;
  // The sizes are asserted first because entry 0 is indexed at the end.
  ASSERT_EQ(vfx.explosionBlasts.size(), 15u);
  ASSERT_EQ(vfx.trails.size(), 15u);
  EXPECT_TRUE(vfx.plusExplosions.empty());
  EXPECT_TRUE(vfx.novas.empty());
  for (const engine::Node* entry : vfx.explosionBlasts) {
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_EQ(entry->parent(), vfx.explosionContainer);
    EXPECT_NE(entry->GetComponent<ExplosionHandler>(), nullptr);
  }
  for (const engine::Node* entry : vfx.trails) {
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_EQ(entry->parent(), vfx.trailContainer);
    EXPECT_NE(entry->GetComponent<StarHandler>(), nullptr);
  }
  EXPECT_EQ(vfx.GetDeActiveExplosion(), vfx.explosionBlasts[0]);
}

TEST(EffectPools, TheLowestFreeEntryIsAlwaysTakenFirst) {
  EffectsScene effects;
  VFXController& vfx = *effects.vfx;
  vfx.ShowExplosion({0, 0, 0}, ItemType::Red);
  vfx.ShowExplosion({1, 0, 0}, ItemType::Blue);
  std::vector<bool> expected(15, false);
  expected[0] = expected[1] = true;
  EXPECT_EQ(ActiveFlags(vfx.explosionBlasts), expected);

  // Both free themselves after a second; the scan starts over from the first entry, not after the last.
  effects.Step(60);
  // Sixty steps are the full second, so both entries are free again.
  EXPECT_EQ(ActiveFlags(vfx.explosionBlasts), std::vector<bool>(15, false));
  vfx.ShowExplosion({2, 0, 0}, ItemType::Green);
  EXPECT_TRUE(vfx.explosionBlasts[0]->activeSelf());
  EXPECT_FALSE(vfx.explosionBlasts[2]->activeSelf());

  // A busy entry is skipped, and one freed before a later one is reused before it.
  effects.Step(30);
  // Entry 0 has run for 30 of its 60 frames and is still busy, so this request gets entry 1.
  vfx.ShowExplosion({3, 0, 0}, ItemType::Green);
  EXPECT_TRUE(vfx.explosionBlasts[1]->activeSelf());
  effects.Step(30);
  // Entry 0 has now had its 60 frames while entry 1 has 30 left, so the scan finds entry 0 first.
  EXPECT_FALSE(vfx.explosionBlasts[0]->activeSelf());
  EXPECT_EQ(vfx.GetDeActiveExplosion(), vfx.explosionBlasts[0]);
}

TEST(EffectPools, AnEntrysOwnFlagDecidesWhetherItIsFreeNotItsContainers) {
  EffectsScene effects;
  VFXController& vfx = *effects.vfx;
  vfx.ShowExplosion({0, 0, 0}, ItemType::Red);
  // This makes every entry inactive in the hierarchy but leaves their own flags as they were. A
  // scan that used activeInHierarchy would hand out the busy entry 0 again.
  vfx.explosionContainer->SetActive(false);
  EXPECT_FALSE(vfx.explosionBlasts[0]->activeInHierarchy());
  EXPECT_EQ(vfx.GetDeActiveExplosion(), vfx.explosionBlasts[1]);
}

TEST(EffectPools, AnExplosionIsPlacedColouredAndFreeAgainExactlyOneSecondAfterEachActivation) {
  EffectsScene effects;
  VFXController& vfx = *effects.vfx;
  // The second round checks that the one-second routine starts again with every activation.
  for (int round = 0; round < 2; ++round) {
    // The depth is -3 in the first round and -2 in the second, so a position left over from the
    // first can't pass for the second.
    const engine::Vec3 where{1.5f, 2.0f, -3.0f + static_cast<float>(round)};
    vfx.ShowExplosion(where, ItemType::Purple);
    engine::Node* entry = vfx.explosionBlasts[0];
    ASSERT_TRUE(entry->activeSelf()) << round;
    EXPECT_EQ(entry->position(), where);
    const auto* handler = entry->GetComponent<ExplosionHandler>();
    // Presets are indexed by ItemType, and 6 is Purple.
    EXPECT_EQ(handler->beadBubbleBlast->startColor.color, effects.theme.themePresets[6].beadColor);
    EXPECT_TRUE(handler->beadBubbleBlast->isPlaying());
    // Checking after 59 frames and again after one more pins the release to the sixtieth.
    effects.Step(59);
    EXPECT_TRUE(entry->activeSelf()) << round;
    effects.Step(1);
    EXPECT_FALSE(entry->activeSelf()) << round;
  }
}

TEST(EffectPools, ARequestWithEveryEntryBusyShowsNothingAndLeavesTheBusyOnesAlone) {
  EffectsScene effects;
  VFXController& vfx = *effects.vfx;
  // Each entry stands at an x equal to its index, so one overwritten by the extra request below
  // would show.
  for (int i = 0; i < 15; ++i) vfx.ShowExplosion({static_cast<float>(i), 0, 0}, ItemType::Red);
  effects.Step(10);
  vfx.ShowExplosion({99, 99, 99}, ItemType::Blue);
  EXPECT_EQ(vfx.GetDeActiveExplosion(), nullptr);
  for (int i = 0; i < 15; ++i) {
    const engine::Node* entry = vfx.explosionBlasts[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry->position().x, static_cast<float>(i));
    EXPECT_EQ(entry->GetComponent<ExplosionHandler>()->beadBubbleBlast->startColor.color,
              effects.theme.themePresets[0].beadColor);
  }
  // The busy ones still free themselves on time, one second after they were taken.
  effects.Step(49);
  EXPECT_EQ(vfx.GetDeActiveExplosion(), nullptr);
  effects.Step(1);
  // All fifteen were taken in the same frame and are freed together, so the scan is back at the
  // first.
  EXPECT_EQ(IndexOf(vfx.explosionBlasts, vfx.GetDeActiveExplosion()), 0);

  // The nova pool is empty in the game scene: asking does nothing.
  vfx.ShowNova({0, 0, 0}, ItemType::Red);
  EXPECT_TRUE(vfx.novas.empty());
}

TEST(EffectPools, ANovaIsColouredPlacedAndActivatedFromItsPool) {
  // The callback takes effect before the pool is filled, as the two entries show. The game scene
  // has no novas, so the test has to ask for some.
  EffectsScene effects([](VFXController& vfx) { vfx.novaCount = 2; });
  VFXController& vfx = *effects.vfx;
  ASSERT_EQ(vfx.novas.size(), 2u);
  vfx.ShowNova({4, 0, 1}, ItemType::Orange);
  engine::Node* entry = vfx.novas[0];
  EXPECT_TRUE(entry->activeSelf());
  EXPECT_FALSE(vfx.novas[1]->activeSelf());
  EXPECT_EQ(entry->position(), (engine::Vec3{4, 0, 1}));
  // Preset 7 is Orange.
  EXPECT_EQ(entry->GetComponent<NovaHandler>()->glow->startColor.color, effects.theme.themePresets[7].beadColor);
}

TEST(TextAnimation, PicksTheTextureOfTheNumberAndShowsNothingBelowTwo) {
  struct Case {
    int number;
    // Index into the textures; -1 for nothing shown.
    int texture;
  };
  // A number n takes texture n - 2, held at the last one: 2 gives 0, 6 gives 4, and both 7 and 12
  // give 5. One, zero and negative numbers show nothing.
  const std::vector<Case> cases{{2, 0}, {3, 1}, {6, 4}, {7, 5}, {12, 5}, {1, -1}, {0, -1}, {-4, -1}};
  EffectsScene effects;
  VFXController& vfx = *effects.vfx;
  auto* particles = vfx.textObject->GetComponentInChildren<engine::ParticleSystem>(true);
  ASSERT_NE(particles, nullptr);
  ASSERT_EQ(vfx.textTextures.size(), 6u);
  for (const Case& c : cases) {
    // Hidden again before each case, or the text shown by the previous one would count for this
    // one.
    vfx.textObject->SetActive(false);
    // A marker no texture uses, so it can be seen whether the texture was replaced or left alone.
    particles->material->mainTexture = "before";
    vfx.ShowTextAnimation(c.number);
    if (c.texture < 0) {
      EXPECT_FALSE(vfx.textObject->activeSelf()) << c.number;
      EXPECT_EQ(particles->material->mainTexture, "before") << c.number;
    } else {
      EXPECT_TRUE(vfx.textObject->activeSelf()) << c.number;
      EXPECT_EQ(particles->material->mainTexture, vfx.textTextures[static_cast<std::size_t>(c.texture)]) << c.number;
    }
  }
}

TEST(PlusExplosion, ShowsOncePerSceneLoadWhereItStands) {
  EffectsScene effects([](VFXController& vfx) {
    vfx.plusExplosionCount = 2;
    vfx.isFirstPlusExplosion = true;
  });
  VFXController& vfx = *effects.vfx;
  engine::Node* first = vfx.plusExplosions[0];
  // ShowPlusExplosion takes no position, so the entry has to appear where it was put beforehand.
  first->SetPosition({7, 8, 9});
  vfx.ShowPlusExplosion();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->position(), (engine::Vec3{7, 8, 9}));
  EXPECT_FALSE(vfx.isFirstPlusExplosion);
  // Even with entries free, the second request does nothing.
  first->SetActive(false);
  vfx.ShowPlusExplosion();
  // The entry was freed by hand, so it is the cleared flag and not a full pool that stops the
  // second showing.
  EXPECT_EQ(ActiveFlags(vfx.plusExplosions), (std::vector<bool>{false, false}));
}

TEST(PlusExplosion, WithNoEntryFreeTheOneShowingIsStillToCome) {
  EffectsScene effects([](VFXController& vfx) {
    vfx.plusExplosionCount = 1;
    vfx.isFirstPlusExplosion = true;
  });
  VFXController& vfx = *effects.vfx;
  // Taking the only entry by hand makes the pool full.
  vfx.plusExplosions[0]->SetActive(true);
  vfx.ShowPlusExplosion();
  // The flag is used up by a showing, not by a request; clearing it here would lose the effect for
  // the rest of the scene.
  EXPECT_TRUE(vfx.isFirstPlusExplosion);
  vfx.plusExplosions[0]->SetActive(false);
  vfx.ShowPlusExplosion();
  EXPECT_TRUE(vfx.plusExplosions[0]->activeSelf());
  EXPECT_FALSE(vfx.isFirstPlusExplosion);
}

}  // namespace
}  // namespace tenstack
