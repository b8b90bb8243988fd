/*
 * Builds the effects of the game scene out of nodes and particle systems. AddEffects is the entry
 * point: it adds the theme manager, then a VFXController that receives four Make functions and a
 * container node to go with each, so pooled copies are built later through those pointers and not
 * here. The number effect is the exception, a single node built at once. Looks are constant tables
 * that AddParticles copies into a component, and each effect's root comes from MakeEffectRoot,
 * which leaves it inactive.
 */
#include "scenes/effect_prefabs.hpp"

#include <iterator>

#include "effects/explosion_handler.hpp"
#include "effects/nova_handler.hpp"
#include "effects/star_handler.hpp"
#include "effects/theme_manager.hpp"
#include "engine/rendering/particle_system.hpp"

namespace tenstack::scenes {

namespace {

// How one particle system of an effect looks and plays; textures are named in the content.
struct ParticleLook {
  const char* texture;
  int burstCount;
  float duration;
  float startLifetime;
  float startSpeed;
  float startSize;
  // Defaulted, so one-shot looks leave it out; the two trail looks pass true.
  bool looping = false;
};

// The values are positional, in the order of the struct's fields. Most neighbours are floats, so
// reordering the fields would still compile and quietly swap, say, speed and size.
constexpr ParticleLook kBeadBubbleBlast{"particle_bubble", 14, 0.6f, 0.6f, 6.0f, 0.35f};
constexpr ParticleLook kBubbleSubEmitter{"particle_bubble", 6, 0.4f, 0.4f, 2.0f, 0.15f};
// One particle with no start speed: it stays where it is born, unlike the bursts that spread.
constexpr ParticleLook kExplosionGlow{"particle_glow", 1, 0.3f, 0.3f, 0.0f, 2.0f};
constexpr ParticleLook kDroplets{"particle_droplet", 10, 0.8f, 0.8f, 4.0f, 0.1f};
// A trail flies for the goal duration and stays half a second: its particles stream until it is given back.
constexpr ParticleLook kStar{"particle_star", 4, 1.0f, 0.3f, 0.0f, 0.6f, true};
constexpr ParticleLook kStarFlakes{"particle_flake", 8, 1.0f, 0.5f, 1.0f, 0.15f, true};
constexpr ParticleLook kPlusExplosion{"particle_plus", 20, 1.0f, 1.0f, 5.0f, 0.4f};
constexpr ParticleLook kNovaRing{"particle_ring", 1, 0.8f, 0.8f, 0.0f, 3.0f};
constexpr ParticleLook kNovaGlow{"particle_glow", 1, 0.8f, 0.8f, 0.0f, 2.5f};
constexpr ParticleLook kTextAnimation{"number_2", 1, 1.0f, 1.0f, 0.0f, 1.5f};

// Copied to textTextures in this order, so index 0 is number_2 and index 5 is number_7_plus.
constexpr const char* kTextTextures[] = {"number_2", "number_3", "number_4",
                                         "number_5", "number_6", "number_7_plus"};

// Copies the look into a new component on the given node and returns it, so that a handler can
// keep the pointer. The material is written straight after AddComponent, so the component has to
// come with one.
engine::ParticleSystem* AddParticles(engine::Node* node, const ParticleLook& look) {
  auto* particles = node->AddComponent<engine::ParticleSystem>();
  particles->material->mainTexture = look.texture;
  particles->burstCount = look.burstCount;
  particles->duration = look.duration;
  particles->startLifetime = look.startLifetime;
  particles->startSpeed = look.startSpeed;
  particles->startSize = look.startSize;
  particles->looping = look.looping;
  return particles;
}

// Gives the system a child node of its own, which lets one effect carry several systems that its
// handler addresses separately.
engine::ParticleSystem* AddPart(engine::Scene& scene, engine::Node* effect, const char* name,
                                const ParticleLook& look) {
  return AddParticles(scene.CreateNode(name, effect), look);
}

// Pool entries are free while inactive, so every template is built inactive.
engine::Node* MakeEffectRoot(engine::Scene& scene, engine::Node* parent, const char* name) {
  engine::Node* effect = scene.CreateNode(name, parent);
  effect->SetActive(false);
  return effect;
}

engine::Node* MakeExplosionBlast(engine::Scene& scene, engine::Node* parent) {
  engine::Node* effect = MakeEffectRoot(scene, parent, "ExplosionBlast");
  auto* handler = effect->AddComponent<ExplosionHandler>();
  handler->beadBubbleBlast = AddPart(scene, effect, "BeadBubbleBlast", kBeadBubbleBlast);
  handler->bubbleSubEmitter = AddPart(scene, effect, "BubbleSubEmitter", kBubbleSubEmitter);
  handler->glow = AddPart(scene, effect, "Glow", kExplosionGlow);
  handler->droplets = AddPart(scene, effect, "Droplets", kDroplets);
  return effect;
}

engine::Node* MakeTrail(engine::Scene& scene, engine::Node* parent) {
  engine::Node* effect = MakeEffectRoot(scene, parent, "Trail");
  auto* handler = effect->AddComponent<StarHandler>();
  handler->star = AddPart(scene, effect, "Star", kStar);
  handler->starFlakes = AddPart(scene, effect, "StarFlakes", kStarFlakes);
  return effect;
}

// Needs no handler and no parts: the single particle system sits on the root itself.
engine::Node* MakePlusExplosion(engine::Scene& scene, engine::Node* parent) {
  engine::Node* effect = MakeEffectRoot(scene, parent, "PlusExplosion");
  AddParticles(effect, kPlusExplosion);
  return effect;
}

engine::Node* MakeNova(engine::Scene& scene, engine::Node* parent) {
  engine::Node* effect = MakeEffectRoot(scene, parent, "Nova");
  auto* handler = effect->AddComponent<NovaHandler>();
  handler->nova = AddPart(scene, effect, "Ring", kNovaRing);
  handler->glow = AddPart(scene, effect, "Glow", kNovaGlow);
  return effect;
}

}  // namespace

VFXController* AddEffects(engine::Scene& scene, const Theme& theme) {
  scene.CreateNode("ThemeManager")->AddComponent<ThemeManager>(theme);

  engine::Node* node = scene.CreateNode("VFXController");
  auto* vfx = node->AddComponent<VFXController>();
  // These are function pointers, not calls; the makers share one signature, scene and parent in,
  // inactive root out, and a new template has to keep it.
  vfx->explosionBlast = MakeExplosionBlast;
  vfx->trail = MakeTrail;
  vfx->plusExplosion = MakePlusExplosion;
  vfx->nova = MakeNova;
  vfx->explosionContainer = scene.CreateNode("ExplosionContainer", node);
  vfx->trailContainer = scene.CreateNode("TrailContainer", node);
  vfx->plusExplosionContainer = scene.CreateNode("PlusExplosionContainer", node);
  vfx->novaContainer = scene.CreateNode("NovaContainer", node);
  vfx->isFirstPlusExplosion = true;

  // Not pooled: one inactive node under the controller, whose system starts with the first of the
  // number textures.
  vfx->textObject = MakeEffectRoot(scene, node, "TextAnimation");
  AddParticles(vfx->textObject, kTextAnimation);
  vfx->textTextures.assign(std::begin(kTextTextures), std::end(kTextTextures));
  return vfx;
}

}  // namespace tenstack::scenes
