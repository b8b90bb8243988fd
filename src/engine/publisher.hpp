#pragma once
// The publisher's analytics and consent package, as the game sees it: a notification when the
// package has finished initialising, and the level-start and level-finish reports.
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class PublisherPackage {
 public:
  using InitFinishedHandler = std::function<void(bool adConsent, bool trackingConsent)>;

  PublisherPackage() = default;
  PublisherPackage(const PublisherPackage&) = delete;
  PublisherPackage& operator=(const PublisherPackage&) = delete;
  virtual ~PublisherPackage() = default;

  // The package installed with SetCurrent. When none is, an in-memory LocalEventsPublisher is
  // installed on first use, so the game always has a package to report to.
  static PublisherPackage& Current();
  // Takes ownership; the previous package is destroyed. Null puts the in-memory default back on
  // next use.
  static void SetCurrent(std::unique_ptr<PublisherPackage> package);

  // The handler is called once the package has initialised; a package may call it late or never.
  virtual void SubscribeInitFinished(InitFinishedHandler handler) = 0;
  // levelNumber is the number shown to the player, as decimal text.
  virtual void LevelStart(std::string_view levelNumber) = 0;
  // score is 1 for a completed level and 0 otherwise.
  virtual void LevelFinish(bool levelCompleted, int score, std::string_view levelNumber) = 0;
  // Called by the frame loop once a frame with the time since start, so that a package can do
  // its timed work on the game's thread. Packages without timed work keep this one.
  virtual void Tick(double nowSeconds) { static_cast<void>(nowSeconds); }
};

}  // namespace engine
