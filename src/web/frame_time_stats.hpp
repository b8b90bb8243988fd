#pragma once
// What the page reports of its frames, over the last few seconds: the time the game's work takes in an
// animation frame (fixed steps, drawing, presenting; the GPU's own work runs after it), the time between
// animation frames (the display's pace, or how far the page falls behind it), the same work of the frames
// that drew (a frame whose picture would be the one shown runs its steps but draws nothing), and the draws
// of the last drawn frame. The counts of steps, frames and drawn frames are kept since the start.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "render/scene_renderer.hpp"

namespace tenstack::web {

class FrameTimeStats {
 public:
  static constexpr std::size_t kWindow = 600;

  void Add(double workMilliseconds, double intervalMilliseconds, int steps, const render::FrameCounters& counters);
  nlohmann::json ToJson() const;
  // Forgets the samples, keeping the counts: for a measurement that starts now.
  void ForgetSamples();

 private:
  // The last kWindow samples, the oldest at `next` once full.
  struct Samples {
    std::vector<double> values;
    std::size_t next = 0;
    void Add(double value);
  };

  Samples work_;
  Samples intervals_;
  Samples drawnWork_;
  std::int64_t frames_ = 0;
  std::int64_t framesDrawn_ = 0;
  std::int64_t steps_ = 0;
  render::FrameCounters last_;
};

}  // namespace tenstack::web
