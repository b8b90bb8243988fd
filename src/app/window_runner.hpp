#pragma once
#include "app/options.hpp"

namespace tenstack::app {

// Plays the game in a window, as many fixed 1/60 s frames per drawn frame as real time asks for (one for a
// script or the bot), until the window closes or the run's
// --frames or --seconds are reached. The mouse is the finger, unless --script or --autoplay drives the
// game: then they do, through the same input as headless, with the invariants checked, and the run ends
// with them (or lasts its --frames or --seconds). Without a display (or without OpenGL ES 3.0) it says so
// in one line and plays in the terminal or runs headless instead. Returns the process exit status.
int RunWindow(const Options& options);

}  // namespace tenstack::app
