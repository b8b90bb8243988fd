#pragma once
// The particle effects of the game scene, in four pools made when the scene starts: explosions, trails to
// the goal tiles, plus-explosions and novas. An entry is free while its node is inactive, is taken by
// activating it, and gives itself back by deactivating its node. The pools never grow: a request that finds
// every entry busy shows nothing, and a trail's group is still counted at its goal tile.
#include <string>
#include <vector>

#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class VFXController : public engine::Component {
 public:
  static inline thread_local VFXController* instance = nullptr;  // optional: tested where it is used

  // Templates, authored inactive: explosion (ExplosionHandler), trail (StarHandler), plus-explosion, nova
  // (NovaHandler).
  engine::Prefab explosionBlast;
  engine::Prefab trail;
  engine::Prefab plusExplosion;
  engine::Prefab nova;
  // The pools, in order of creation.
  std::vector<engine::Node*> explosionBlasts;
  std::vector<engine::Node*> trails;
  std::vector<engine::Node*> plusExplosions;
  std::vector<engine::Node*> novas;
  engine::Node* explosionContainer = nullptr;
  engine::Node* trailContainer = nullptr;
  engine::Node* plusExplosionContainer = nullptr;
  engine::Node* novaContainer = nullptr;
  int explosionCount = 15;
  int trailCount = 15;
  int plusExplosionCount = 0;
  int novaCount = 0;
  // Whether a plus-explosion may still be shown in this scene.
  bool isFirstPlusExplosion = false;
  // The number effect: a particle system whose shared material shows one of the textures.
  engine::Node* textObject = nullptr;
  // For the numbers 2, 3, 4, 5, 6 and 7 or more, in this order.
  std::vector<std::string> textTextures;

  // Positions are world positions; each effect is coloured before it is activated.
  void ShowExplosion(const engine::Vec3& position, ItemType itemType);
  // Flies a trail from the position to the goal tile of itemType, where it counts the group.
  void ShowTrail(const engine::Vec3& position, ItemType itemType);
  // At most once per scene, where the plus-explosion stands.
  void ShowPlusExplosion();
  void ShowNova(const engine::Vec3& position, ItemType itemType);
  // Numbers below 2 show nothing.
  void ShowTextAnimation(int number);

  // The first entry of the pool whose own active flag is off, or null.
  engine::Node* GetDeActiveExplosion() const { return FirstFree(explosionBlasts); }
  engine::Node* GetDeActiveTrail() const { return FirstFree(trails); }
  engine::Node* GetDeActivePlusExplosion() const { return FirstFree(plusExplosions); }
  engine::Node* GetDeActiveNova() const { return FirstFree(novas); }

 protected:
  void Start() override;

 private:
  static engine::Node* FirstFree(const std::vector<engine::Node*>& pool);
  void Fill(std::vector<engine::Node*>& pool, const engine::Prefab& prefab, engine::Node* container, int count);
  // Colours a free entry with its handler, places and activates it; null when the pool has none free.
  template <typename Handler>
  Handler* Show(engine::Node* entry, const engine::Vec3& position, ItemType itemType);
  // Counts a group at its goal tile when its trail would have arrived, for a group no trail was free for.
  engine::Routine CountGroupWithoutTrail(ItemType itemType);

  engine::StaticSlot<VFXController> slot_{instance, this};
};

}  // namespace tenstack
