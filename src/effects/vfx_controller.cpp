#include "effects/vfx_controller.hpp"

#include <algorithm>
#include <cassert>

#include "core/screen_hooks.hpp"
#include "core/speed_manager.hpp"
#include "effects/explosion_handler.hpp"
#include "effects/nova_handler.hpp"
#include "effects/star_handler.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/tween.hpp"

namespace tenstack {

namespace {
constexpr int kFirstTextNumber = 2;
constexpr int kLastTextNumber = 7;

// The board's groups reach the effects through these; the effects are optional, and a scene without them
// asks nothing of them.
const bool kEffectHooksSet = ScreenHooks::Set({
    .hasEffects = [] { return VFXController::instance != nullptr; },
    .showExplosion = [](const engine::Vec3& position,
                        ItemType itemType) { VFXController::instance->ShowExplosion(position, itemType); },
    .showTrail = [](const engine::Vec3& position,
                    ItemType itemType) { VFXController::instance->ShowTrail(position, itemType); },
});
}  // namespace

void VFXController::Start() {
  Fill(explosionBlasts, explosionBlast, explosionContainer, explosionCount);
  Fill(trails, trail, trailContainer, trailCount);
  Fill(plusExplosions, plusExplosion, plusExplosionContainer, plusExplosionCount);
  Fill(novas, nova, novaContainer, novaCount);
}

void VFXController::Fill(std::vector<engine::Node*>& pool, const engine::Prefab& prefab, engine::Node* container,
                         int count) {
  for (int i = 0; i < count; ++i) pool.push_back(scene()->Instantiate(prefab, container));
}

// The search itself reserves nothing, so the caller must activate the entry before the next
// search, or both get the same node.
engine::Node* VFXController::FirstFree(const std::vector<engine::Node*>& pool) {
  const auto found = std::find_if(pool.begin(), pool.end(), [](engine::Node* entry) { return !entry->activeSelf(); });
  return found == pool.end() ? nullptr : *found;
}

template <typename Handler>
Handler* VFXController::Show(engine::Node* entry, const engine::Vec3& position, ItemType itemType) {
  if (!entry) return nullptr;
  auto* handler = entry->GetComponent<Handler>();
  // Colour and position are set before the node is activated, so the effect does not start with
  // the values of its last use.
  handler->SetParticleColor(itemType);
  entry->SetPosition(position);
  entry->SetActive(true);
  return handler;
}

void VFXController::ShowExplosion(const engine::Vec3& position, ItemType itemType) {
  Show<ExplosionHandler>(GetDeActiveExplosion(), position, itemType);
}

void VFXController::ShowTrail(const engine::Vec3& position, ItemType itemType) {
  if (auto* flight = Show<StarHandler>(GetDeActiveTrail(), position, itemType)) {
    // Show has already placed and activated the entry, so the flight starts from position.
    flight->MoveGoalUI(itemType);
    return;
  }
  // The goal tile's shown count drops only when a trail arrives: without this the level could not be won.
  StartRoutine(CountGroupWithoutTrail(itemType));
}

engine::Routine VFXController::CountGroupWithoutTrail(ItemType itemType) {
  // A tween of the trail's duration, not a wait of seconds: it ends in the very frame the trail's would.
  const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
  if (!speed) co_return;
  co_await engine::Tweens::Float(0.0f, 1.0f, speed->MovingGoalsDuration, [](float) {});
  co_await engine::WaitSeconds{GoalFlightHandler::kStaySeconds};
  if (const auto arrived = ScreenHooks::Current().groupArrived) arrived(static_cast<int>(itemType));
}

void VFXController::ShowPlusExplosion() {
  if (!isFirstPlusExplosion) return;
  engine::Node* entry = GetDeActivePlusExplosion();
  // The one plus-explosion of the scene is still to come while none could be shown.
  if (!entry) return;
  entry->SetActive(true);
  isFirstPlusExplosion = false;
}

void VFXController::ShowNova(const engine::Vec3& position, ItemType itemType) {
  Show<NovaHandler>(GetDeActiveNova(), position, itemType);
}

void VFXController::ShowTextAnimation(int number) {
  if (number < kFirstTextNumber || !textObject) return;
  // 2 picks texture 0 and 7 picks texture 5; a larger number such as 9 is cut to 7 and shares the
  // last one.
  const auto index = static_cast<std::size_t>(std::min(number, kLastTextNumber) - kFirstTextNumber);
  assert(index < textTextures.size() && "the number effect needs a texture for 2 to 7 or more");
  auto* particles = textObject->GetComponentInChildren<engine::ParticleSystem>(true);
  // Set before the node is activated, so the effect starts with the right number.
  particles->material->mainTexture = textTextures[index];
  textObject->SetActive(true);
}

}  // namespace tenstack
