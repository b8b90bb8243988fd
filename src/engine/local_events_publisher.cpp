#include "engine/local_events_publisher.hpp"

#include <string>
#include <utility>

#include "engine/log.hpp"

namespace engine {

LocalEventsPublisher::LocalEventsPublisher(std::filesystem::path eventsPath,
                                           double initFinishedDelay)
    : eventsPath_(std::move(eventsPath)), initFinishedDelay_(initFinishedDelay) {
  if (!eventsPath_.empty()) OpenEventsFile();
}

void LocalEventsPublisher::OpenEventsFile() {
  // Appending keeps the events of earlier runs.
  eventsFile_.open(eventsPath_, std::ios::out | std::ios::app);
  if (!eventsFile_) {
    fileFailed_ = true;
    Log::Write("LocalEventsPublisher: cannot open the events file " + eventsPath_.string() +
               "; events are kept in memory only");
  }
}

void LocalEventsPublisher::SubscribeInitFinished(InitFinishedHandler handler) {
  if (initFinishedReported_) return;
  initFinished_.Subscribe(std::move(handler));
}

void LocalEventsPublisher::LevelStart(std::string_view levelNumber) {
  Send({{"event", "levelStart"}, {"level", std::string(levelNumber)}});
}

void LocalEventsPublisher::LevelFinish(bool levelCompleted, int score,
                                       std::string_view levelNumber) {
  Send({{"event", "levelFinish"},
        {"level", std::string(levelNumber)},
        {"completed", levelCompleted},
        {"score", score}});
}

void LocalEventsPublisher::Tick(double nowSeconds) {
  if (!ticked_) {
    ticked_ = true;
    firstTick_ = nowSeconds;
  }
  lastTick_ = nowSeconds;
  const bool due = initFinishedDelay_ >= 0 && nowSeconds - firstTick_ >= initFinishedDelay_;
  // With nobody to tell yet (the boot scene subscribes when it starts, after the frame's first Tick), the
  // report waits for a subscriber.
  if (due && !initFinishedReported_ && initFinished_.HasSubscribers()) ReportInitFinished();
}

void LocalEventsPublisher::ReportInitFinished() {
  // Set first: a handler that subscribes again must not be kept for a report that never comes.
  initFinishedReported_ = true;
  initFinished_.Invoke(false, false);
  initFinished_.Clear();
}

void LocalEventsPublisher::Send(nlohmann::json event) {
  event["time"] = lastTick_;
  if (eventsFile_.is_open()) WriteLine(event);
  // Makes room before adding, so the list never exceeds kKeptEvents and stays oldest first.
  if (sentEvents_.size() == kKeptEvents) sentEvents_.erase(sentEvents_.begin());
  sentEvents_.push_back(std::move(event));
  ++sentCount_;
}

void LocalEventsPublisher::WriteLine(const nlohmann::json& event) {
  // Flushed at once so that a crash loses no report.
  eventsFile_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  if (!eventsFile_) {
    fileFailed_ = true;
    Log::Write("LocalEventsPublisher: writing the events file " + eventsPath_.string() +
               " failed; further events are kept in memory only");
    // Once closed, is_open() is false, so Send skips the file from then on and this failure is
    // logged only once.
    eventsFile_.close();
  }
}

}  // namespace engine
