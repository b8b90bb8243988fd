#pragma once
// A stand-in for the publisher's package that keeps its reports local: one JSON line per report
// in an events file, and the latest reports in memory for the state dump (a long run, such as a
// soak of thousands of levels, would otherwise grow without end).
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event.hpp"
#include "engine/publisher.hpp"

namespace engine {

// Reports init-finished once, on the first Tick at least initFinishedDelay seconds after the first
// Tick at which someone has subscribed, with both consent flags false since no consent is asked.
// Subscribers are called in the order they subscribed; one that subscribes after the report, or during
// it, is never called.
class LocalEventsPublisher : public PublisherPackage {
 public:
  // Nothing to wait for here: the stand-in asks no consent, so it reports on its first Tick.
  static constexpr double kDefaultInitFinishedDelay = 0.0;
  // Reports kept in memory: those of the last sixteen levels.
  static constexpr std::size_t kKeptEvents = 32;

  // An empty path keeps the reports in memory only. A negative delay never reports init-finished.
  explicit LocalEventsPublisher(std::filesystem::path eventsPath = {},
                                double initFinishedDelay = kDefaultInitFinishedDelay);

  void SubscribeInitFinished(InitFinishedHandler handler) override;
  void LevelStart(std::string_view levelNumber) override;
  void LevelFinish(bool levelCompleted, int score, std::string_view levelNumber) override;
  void Tick(double nowSeconds) override;

  // The latest reports sent (kKeptEvents at most), oldest first, each as written to the events
  // file. Every report carries "event", "level" and, for a finish, "completed" and "score"; "time"
  // is the time of the last Tick before it, 0 before the first.
  const std::vector<nlohmann::json>& SentEvents() const { return sentEvents_; }
  // Every report sent, kept or not.
  std::size_t SentCount() const { return sentCount_; }
  // Whether an events file was asked for and could not be opened, or a write to it failed (logged once).
  bool FileFailed() const { return fileFailed_; }

 private:
  void OpenEventsFile();
  void Send(nlohmann::json event);
  void WriteLine(const nlohmann::json& event);
  void ReportInitFinished();

  std::filesystem::path eventsPath_;
  std::ofstream eventsFile_;
  double initFinishedDelay_;
  bool ticked_ = false;
  double firstTick_ = 0;
  double lastTick_ = 0;
  bool initFinishedReported_ = false;
  Event<bool, bool> initFinished_;
  std::vector<nlohmann::json> sentEvents_;
  std::size_t sentCount_ = 0;
  bool fileFailed_ = false;
};

}  // namespace engine
