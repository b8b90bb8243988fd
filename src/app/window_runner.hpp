#pragma once
#include "app/options.hpp"

namespace tenstack::app {

// Plays the game in a window, one fixed 1/60 s frame per drawn frame, until the window closes or the run's
// --frames or --seconds are reached. Without a display (or without OpenGL ES 3.0) it says so in one line
// and runs headless instead. Returns the process exit status.
int RunWindow(const Options& options);

}  // namespace tenstack::app
