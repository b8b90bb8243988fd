#pragma once
// What the page reports of its frames, over the last few seconds: the time the game's work takes in an
// animation frame (fixed steps, drawing, presenting; the GPU's own work runs after it), the time between
// animation frames (the display's pace, or how far the page falls behind it), and the draws of a frame.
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

 private:
  std::vector<double> work_;
  std::vector<double> intervals_;
  std::size_t next_ = 0;  // the oldest sample once the window is full
  std::int64_t frames_ = 0;
  std::int64_t steps_ = 0;
  render::FrameCounters last_;
};

}  // namespace tenstack::web
