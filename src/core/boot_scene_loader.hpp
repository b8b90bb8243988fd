#pragma once
// Gives the publisher's package up to a second to initialise, then opens the game scene.
#include <memory>

#include "engine/component.hpp"

namespace tenstack {

class BootSceneLoader : public engine::Component {
 public:
  bool isInitialized = false;

  // The package's init-finished handler; the consent flags do not affect the game.
  void LoadScene(bool adConsent, bool trackingConsent);
  engine::Routine InitilaizeScene();

 protected:
  void Start() override;
  // A disabled loader no longer opens the game scene on its own; the package's report still does.
  void OnDisable() override;
  void OnDestroy() override { *alive_ = false; }

 private:
  void RequestGameScene();
  // The subscription is never removed and may outlive this scene; it checks this before acting.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Opens the game scene at once, without waiting for the package.
class GameStarter : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace tenstack
