#pragma once
// What --stats reports at exit: the processor time of a frame on the game's thread; the renderer's share
// of it, and of that the part spent reading the scene (the rest is issuing GL calls, which with a software
// GL includes its vertex work, though not its rasterising threads); the wall time; the frames stepped, the
// frames that read the scene (not when nothing it draws changed) and the frames drawn (a frame that would
// show the picture already shown is stepped but not drawn); the game's fixed steps each frame of the window
// ran (several when the screen is slower than the game's 60 a second); and the draws of a drawn frame.
#include <ostream>
#include <vector>

#include "render/scene_renderer.hpp"

namespace render {

class FrameStats {
 public:
  void AddFrame(double frameCpu, double rendererCpu, double frameWall, const FrameCounters& counters, int steps = 1);
  void Print(std::ostream& out, int width, int height) const;
  std::size_t frames() const { return frameCpu_.size(); }
  std::size_t framesDrawn() const { return drawnFrames_; }
  // Of the last `frames` frames stepped, how many were drawn.
  std::size_t DrawnInLast(std::size_t frames) const;

 private:
  std::vector<double> frameCpu_;
  std::vector<double> rendererCpu_;
  std::vector<double> frameWall_;
  std::vector<double> sceneReading_;
  std::vector<FrameCounters> counters_;
  std::vector<int> steps_;
  std::size_t drawnFrames_ = 0;
  std::size_t readFrames_ = 0;
};

}  // namespace render
