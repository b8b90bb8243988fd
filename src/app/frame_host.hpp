#pragma once
// What shows the frames of a game session: a window, around each fixed frame. A headless session has none.
#include <string>

#include "engine/engine.hpp"
#include "engine/result.hpp"

namespace tenstack::app {

class FrameHost {
 public:
  virtual ~FrameHost() = default;

  // The session's engine, once, before its first frame; it outlives every call that follows.
  virtual void Attach(engine::Engine& engine) = 0;
  // Before each frame: the window's events. False ends the run, as a normal end: the window was closed,
  // or the run has lasted its --frames or --seconds.
  virtual bool BeforeFrame() = 0;
  // After each frame: shows it.
  virtual void AfterFrame() = 0;
  // Writes the frame last shown to a PNG file, whole; the error names the file and the reason.
  virtual engine::Status WriteScreenshot(const std::string& path) = 0;
};

}  // namespace tenstack::app
