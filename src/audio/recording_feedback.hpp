#pragma once
// A feedback service that only writes down what it is asked to play, and at which frame played (the frame
// whose sound it is in): the tests hear the game through it.
#include <vector>

#include "core/feedback.hpp"
#include "engine/static_slot.hpp"
#include "engine/engine.hpp"

namespace tenstack::audio {

struct HeardCue {
  int frame;
  Cue cue;
  int step;
  bool operator==(const HeardCue&) const = default;
};

class RecordingFeedback final : public FeedbackService {
 public:
  // Passes every cue on as well (to the mixer, say), when set.
  explicit RecordingFeedback(FeedbackService* passOn = nullptr) : passOn_(passOn) {}

  void Play(Cue cue, int step) override {
    heard.push_back({Frame(), cue, step});
    if (passOn_) passOn_->Play(cue, step);
  }
  bool CanVibrate() const override { return vibrates; }
  void Vibrate(int /*milliseconds*/) override { buzzes.push_back(Frame()); }

  bool vibrates = false;
  std::vector<HeardCue> heard;
  std::vector<int> buzzes;

 private:
  static int Frame() { return engine::Engine::HasCurrent() ? engine::Engine::Current().framesPlayed() : 0; }
  FeedbackService* passOn_;
  engine::StaticSlot<FeedbackService> slot_{instance, this};
};

}  // namespace tenstack::audio
