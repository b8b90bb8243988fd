#include "web/frame_time_stats.hpp"

#include <algorithm>
#include <numeric>

namespace tenstack::web {

namespace {

nlohmann::json Summary(std::vector<double> samples) {
  if (samples.empty()) return nullptr;
  std::sort(samples.begin(), samples.end());
  auto at = [&samples](double share) { return samples[static_cast<std::size_t>(share * (samples.size() - 1))]; };
  const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
  return {{"mean", mean}, {"median", at(0.5)}, {"p95", at(0.95)}, {"max", samples.back()}};
}

}  // namespace

void FrameTimeStats::Add(double workMilliseconds, double intervalMilliseconds, int steps,
                         const render::FrameCounters& counters) {
  if (work_.size() < kWindow) {
    work_.push_back(workMilliseconds);
    intervals_.push_back(intervalMilliseconds);
  } else {
    work_[next_] = workMilliseconds;
    intervals_[next_] = intervalMilliseconds;
    next_ = (next_ + 1) % kWindow;
  }
  ++frames_;
  steps_ += steps;
  last_ = counters;
}

nlohmann::json FrameTimeStats::ToJson() const {
  return {{"framesDrawn", frames_},
          {"steps", steps_},
          {"samples", work_.size()},
          {"workMs", Summary(work_)},
          {"intervalMs", Summary(intervals_)},
          {"drawCalls", last_.drawCalls},
          {"meshInstances", last_.meshInstances},
          {"quads", last_.quads}};
}

}  // namespace tenstack::web
