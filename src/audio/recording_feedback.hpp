#pragma once
// A feedback service that only writes down what it is asked to play, and at which frame: the tests hear
// the game through it.
#include <vector>

#include "core/feedback.hpp"
#include "engine/static_slot.hpp"
#include "engine/time.hpp"

namespace tenstack::audio {

struct HeardCue {
  int frame;
  Cue cue;
  int step;
  bool operator==(const HeardCue&) const = default;
};

class RecordingFeedback final : public FeedbackService {
 public:
  void Play(Cue cue, int step) override { heard.push_back({engine::Time::frameCount(), cue, step}); }
  bool CanVibrate() const override { return vibrates; }
  void Vibrate(int /*milliseconds*/) override { buzzes.push_back(engine::Time::frameCount()); }

  bool vibrates = false;
  std::vector<HeardCue> heard;
  std::vector<int> buzzes;

 private:
  engine::StaticSlot<FeedbackService> slot_{instance, this};
};

}  // namespace tenstack::audio
