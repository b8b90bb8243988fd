// How the handlers colour their effects from the theme, and how the theme colours the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/explosion_handler.hpp"
#include "effects/nova_handler.hpp"
#include "effects/star_handler.hpp"
#include "effects/theme_manager.hpp"
#include "effects/trail_handler.hpp"
#include "game/effects/effects_test_support.hpp"
#include "engine/camera.hpp"
#include "engine/interface/image.hpp"
#include "engine/rendering/particle_system.hpp"
#include "game/spine_test_support.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack {
namespace {

using testing_support::EffectsScene;

// Gradients of the test theme are constant, so one sample tells them apart.
bool SameGradient(const engine::Gradient& a, const engine::Gradient& b) { return a.Evaluate(0.5f) == b.Evaluate(0.5f); }

// Gives the system a child node of its own, so several can sit under one handler's node.
engine::ParticleSystem* AddSystem(engine::Scene& scene, engine::Node* parent, const char* name) {
  return scene.CreateNode(name, parent)->AddComponent<engine::ParticleSystem>();
}

// The sub-emitter, glow and droplets are optional: a null pointer has to be skipped without
// keeping the parts after it from being coloured. The blast is set in each case.
TEST(ExplosionColouring, EveryPresentPartStartsInTheBeadColourAndTheBlastLosesItsColourOverLifetime) {
  struct Case {
    bool subEmitter, glow, droplets;
  };
  const std::vector<Case> cases{{true, true, true}, {false, false, false}, {false, true, false}, {true, false, true}};
  EffectsScene effects;
  engine::Scene& scene = effects.scene();
  // Presets are indexed by the colour's enum value, so the theme's list has to keep the enum's
  // order.
  const engine::Color bead = effects.theme.themePresets[static_cast<int>(ItemType::Cyan)].beadColor;
  for (const Case& c : cases) {
    engine::Node* node = scene.CreateNode("Explosion");
    // Switched off before the handler is added, so the colouring has to work on a node that isn't
    // active.
    node->SetActive(false);
    auto* handler = node->AddComponent<ExplosionHandler>();
    handler->beadBubbleBlast = AddSystem(scene, node, "Blast");
    // Turned on first, so that finding it off afterwards proves the handler did it.
    handler->beadBubbleBlast->colorOverLifetimeEnabled = true;
    // Systems of the template that are not among the parts keep their own colour.
    engine::ParticleSystem* bystander = AddSystem(scene, node, "Sparks");
    const engine::Color bystanderColour = bystander->startColor.color;
    // All three systems exist in each case, even when the handler isn't given them. That lets the
    // test check that a part left out keeps its own colour.
    engine::ParticleSystem* parts[] = {AddSystem(scene, node, "Sub"), AddSystem(scene, node, "Glow"),
                                       AddSystem(scene, node, "Droplets")};
    handler->bubbleSubEmitter = c.subEmitter ? parts[0] : nullptr;
    handler->glow = c.glow ? parts[1] : nullptr;
    handler->droplets = c.droplets ? parts[2] : nullptr;

    handler->SetParticleColor(ItemType::Cyan);
    EXPECT_FALSE(handler->beadBubbleBlast->colorOverLifetimeEnabled);
    EXPECT_EQ(handler->beadBubbleBlast->startColor.mode, engine::ParticleColor::Mode::Color);
    EXPECT_EQ(handler->beadBubbleBlast->startColor.color, bead);
    const bool present[] = {c.subEmitter, c.glow, c.droplets};
    // Works in both directions: for {true, false, true} Sub and Droplets must have the bead colour
    // and Glow must not. It relies on a new system not starting in the bead colour.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(parts[i]->startColor.color == bead, present[i]) << i << " " << c.subEmitter << c.glow << c.droplets;
    EXPECT_EQ(bystander->startColor.color, bystanderColour);
  }
}

// Star and trail read the same two gradients but write them to different places, the star to the
// start colour and the trail to the colour over lifetime. The test theme gives trail a green of
// 0.6, trailFlakes 0.7 and glowGradient 0.4, so a swapped field fails the comparison.
TEST(TrailAndNovaColouring, EachSystemTakesItsOwnFieldOfThePresetInTheRightModule) {
  EffectsScene effects;
  engine::Scene& scene = effects.scene();
  engine::Node* node = scene.CreateNode("Effects");
  auto* star = node->AddComponent<StarHandler>();
  star->star = AddSystem(scene, node, "Star");
  star->starFlakes = AddSystem(scene, node, "StarFlakes");
  auto* trail = node->AddComponent<TrailHandler>();
  trail->trail = AddSystem(scene, node, "Trail");
  trail->trailFlakes = AddSystem(scene, node, "TrailFlakes");
  auto* nova = node->AddComponent<NovaHandler>();
  nova->nova = AddSystem(scene, node, "Nova");
  nova->glow = AddSystem(scene, node, "NovaGlow");

  const ItemType colour = ItemType::LightGreen;
  const ThemePreset& preset = effects.theme.themePresets[static_cast<int>(colour)];
  star->SetParticleColor(colour);
  trail->SetParticleColor(colour);
  nova->SetParticleColor(colour);

  EXPECT_EQ(star->star->startColor.mode, engine::ParticleColor::Mode::Gradient);
  EXPECT_TRUE(SameGradient(star->star->startColor.gradient, preset.trail));
  EXPECT_EQ(star->starFlakes->startColor.mode, engine::ParticleColor::Mode::Gradient);
  EXPECT_TRUE(SameGradient(star->starFlakes->startColor.gradient, preset.trailFlakes));

  EXPECT_TRUE(SameGradient(trail->trail->colorOverLifetime, preset.trail));
  EXPECT_TRUE(SameGradient(trail->trailFlakes->colorOverLifetime, preset.trailFlakes));
  // Still the white it began with: the trail's gradient goes into the lifetime module alone.
  EXPECT_EQ(trail->trail->startColor.color, (engine::Color{1, 1, 1, 1}));

  EXPECT_TRUE(SameGradient(nova->nova->colorOverLifetime, preset.glowGradient));
  // Nova mixes both forms: its main system fades along a gradient, while its glow takes the plain
  // bead colour at the start.
  EXPECT_EQ(nova->glow->startColor.mode, engine::ParticleColor::Mode::Color);
  EXPECT_EQ(nova->glow->startColor.color, preset.beadColor);
}

TEST(ThemeAtSceneStart, ColoursTheInterfaceBackgroundsAndTheCameraFromTheFirstColourPreset) {
  testing_support::SpineGame game;
  // With a single preset, taking the wrong one could not show.
  ASSERT_GE(game.content.theme.colorPresets.size(), 2u);
  game.Open();
  CanvasController& canvas = *CanvasController::instance;
  engine::Scene& scene = *game.engine->activeScene();
  // The images are attached after Open and before the first Step, because the colouring happens in
  // that step. Attached later, they would miss it.
  canvas.restartBG = scene.CreateNode("RestartBG")->AddComponent<engine::Image>();
  canvas.currencyBG = scene.CreateNode("CurrencyBG")->AddComponent<engine::Image>();
  // The target background is left out: the others are coloured all the same.
  game.Step();
  const ColorPreset& colours = game.content.theme.colorPresets[0];
  EXPECT_EQ(canvas.restartBG->color, colours.UIColor);
  EXPECT_EQ(canvas.currencyBG->color, colours.UIColor);
  // Stops the test before the camera is dereferenced. The camera takes the preset's background
  // colour, not the interface colour the images get.
  ASSERT_NE(engine::Camera::main, nullptr);
  EXPECT_EQ(engine::Camera::main->backgroundColor, colours.backgroundColor);
}

}  // namespace
}  // namespace tenstack
