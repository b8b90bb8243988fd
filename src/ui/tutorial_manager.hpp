#pragma once
// Owns the pointing hand of the first onboarding step. A scene without the onboarding clears hasTutorial,
// which marks the first step done for good when the manager is created.
#include "engine/component.hpp"
#include "engine/node.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class TutorialManager : public engine::Component {
 public:
  static inline thread_local TutorialManager* instance = nullptr;  // optional: tested where it is used

  explicit TutorialManager(bool hasTutorial_ = true) : hasTutorial(hasTutorial_) {}

  engine::Node* hand = nullptr;
  bool hasTutorial = true;

  void StartHandAnimation();
  void StopHandAnimation();

 protected:
  void Awake() override;

 private:
  engine::StaticSlot<TutorialManager> slot_{instance, this};
};

}  // namespace tenstack
