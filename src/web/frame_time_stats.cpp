/*
 * Add puts each frame's timings into fixed-size rings and running totals, and ToJson summarises
 * them on request. Sorting works on copies, so the rings keep their order. ForgetSamples leaves
 * the last drawn frame's counters as well as the totals.
 */
#include "web/frame_time_stats.hpp"

#include <algorithm>
#include <numeric>

namespace tenstack::web {

namespace {

nlohmann::json Summary(std::vector<double> samples) {
  if (samples.empty()) return nullptr;
  std::sort(samples.begin(), samples.end());
  // The index is rounded down, without interpolation: of 600 samples, p95 reads index 569 (0.95 *
  // 599 = 569.05).
  auto at = [&samples](double share) { return samples[static_cast<std::size_t>(share * (samples.size() - 1))]; };
  const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
  return {{"mean", mean}, {"median", at(0.5)}, {"p95", at(0.95)}, {"p99", at(0.99)},
          {"max", samples.back()}};
}

}  // namespace

void FrameTimeStats::Samples::Add(double value) {
  if (values.size() < kWindow) {
    values.push_back(value);
    return;
  }
  values[next] = value;
  next = (next + 1) % kWindow;
}

void FrameTimeStats::Add(double workMilliseconds, double intervalMilliseconds, int steps,
                         const render::FrameCounters& counters) {
  work_.Add(workMilliseconds);
  intervals_.Add(intervalMilliseconds);
  ++frames_;
  steps_ += steps;
  // Skipped frames add nothing to drawnWork_, so its window can reach further back than that of
  // work_.
  if (!counters.drawn) return;
  drawnWork_.Add(workMilliseconds);
  ++framesDrawn_;
  last_ = counters;
}

void FrameTimeStats::ForgetSamples() {
  // This also resets next; left over, it would make the refilled ring overwrite a sample other
  // than the oldest.
  for (Samples* samples : {&work_, &intervals_, &drawnWork_}) *samples = {};
}

nlohmann::json FrameTimeStats::ToJson() const {
  return {{"frames", frames_},
          {"framesDrawn", framesDrawn_},
          {"steps", steps_},
          {"samples", work_.values.size()},
          {"workMs", Summary(work_.values)},
          {"drawnWorkMs", Summary(drawnWork_.values)},
          {"intervalMs", Summary(intervals_.values)},
          {"drawCalls", last_.drawCalls},
          {"meshInstances", last_.meshInstances},
          {"quads", last_.quads}};
}

}  // namespace tenstack::web
