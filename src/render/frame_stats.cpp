/*
 * Collects the timings and counters of each frame and prints a summary of them. AddFrame appends
 * to parallel vectors and keeps running totals of drawn and read frames; Print works out means,
 * percentiles and maxima from the stored values, so nothing is sorted or summed while frames run.
 * Without frames the figures come out as zero.
 */
#include "render/frame_stats.hpp"

#include <algorithm>
#include <iomanip>
#include <numeric>

namespace render {

namespace {

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The value below which `fraction` of them lie.
double Percentile(std::vector<double> values, double fraction) {
  // Without this, size() - 1 would wrap round for an empty list.
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // The index is rounded down: for 100 values, 0.95 gives 94.05 and so the 95th smallest; a
  // fraction of 1 gives the largest.
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

// Every vector gets one entry a call, so an index means the same frame in all of them.
void FrameStats::AddFrame(double frameCpu, double rendererCpu, double frameWall, const FrameCounters& counters,
                          int steps) {
  steps_.push_back(steps);
  frameCpu_.push_back(frameCpu);
  rendererCpu_.push_back(rendererCpu);
  frameWall_.push_back(frameWall);
  sceneReading_.push_back(counters.sceneReadingCpu);
  counters_.push_back(counters);
  if (counters.drawn) ++drawnFrames_;
  if (counters.read) ++readFrames_;
}

std::size_t FrameStats::DrawnInLast(std::size_t frames) const {
  // Starts at the first frame when fewer were stepped than asked for: 60 out of 40 starts at 0, 60
  // out of 100 at 40.
  const std::size_t from = counters_.size() - std::min(frames, counters_.size());
  return static_cast<std::size_t>(std::count_if(counters_.begin() + static_cast<std::ptrdiff_t>(from), counters_.end(),
                                                [](const FrameCounters& c) { return c.drawn; }));
}

void FrameStats::Print(std::ostream& out, int width, int height) const {
  std::vector<double> draws;
  FrameCounters last;
  // Frames not drawn are left out, as they would pull the mean of the draw calls down. `last`
  // keeps its defaults if none was drawn.
  for (const FrameCounters& c : counters_)
    if (c.drawn) draws.push_back(c.drawCalls), last = c;
  // The fixed two-decimal format stays set on the caller's stream afterwards.
  out << std::fixed << std::setprecision(2) << "tenstack stats: " << frames() << " frames at " << width << "x" << height
      << "\n  frames stepped " << frames() << ", frames that read the scene " << readFrames_ << ", frames drawn "
      << framesDrawn() << " (of the last 60 stepped, "
      << DrawnInLast(60) << " drawn)"
      << "\n  game steps per frame: mean " << Mean(std::vector<double>(steps_.begin(), steps_.end())) << ", max "
      << (steps_.empty() ? 0 : *std::max_element(steps_.begin(), steps_.end())) << " ("
      << std::accumulate(steps_.begin(), steps_.end(), 0L) << " steps)"
      << "\n  CPU per frame: mean " << Mean(frameCpu_) << " ms, 95th percentile " << Percentile(frameCpu_, 0.95)
      << " ms\n  renderer CPU per frame: mean " << Mean(rendererCpu_) << " ms, 95th percentile "
      << Percentile(rendererCpu_, 0.95) << " ms (reading the scene: mean " << Mean(sceneReading_)
      << " ms)\n  wall time per frame: mean " << Mean(frameWall_)
      << " ms\n  draw calls per drawn frame: mean " << Mean(draws) << ", max " << Percentile(draws, 1.0)
      << "\n  last drawn frame: " << last.drawCalls << " draw calls, " << last.meshInstances << " mesh instances, "
      << last.quads << " quads, " << last.particles << " particles\n";
}

}  // namespace render
