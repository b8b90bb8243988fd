#include "core/boot_scene_loader.hpp"

#include "engine/engine.hpp"
#include "engine/publisher.hpp"

namespace tenstack {

namespace {
constexpr int kGameScene = 1;
constexpr float kPackageWaitSeconds = 1.0f;
}  // namespace

void BootSceneLoader::Start() {
  engine::PublisherPackage::Current().SubscribeInitFinished([this, alive = alive_](bool ad, bool tracking) {
    if (*alive) LoadScene(ad, tracking);
  });
  (void)StartRoutine(InitilaizeScene());
}

// Deactivating the node stops the wait by itself; disabling just the component must stop it too.
void BootSceneLoader::OnDisable() { StopAllRoutines(); }

void BootSceneLoader::LoadScene(bool, bool) { RequestGameScene(); }

engine::Routine BootSceneLoader::InitilaizeScene() {
  co_await engine::WaitSeconds{kPackageWaitSeconds};
  RequestGameScene();
}

void BootSceneLoader::RequestGameScene() {
  if (isInitialized) return;
  isInitialized = true;
  engine::Engine::Current().LoadScene(kGameScene);
}

void GameStarter::Awake() { engine::Engine::Current().LoadScene(kGameScene); }

}  // namespace tenstack
