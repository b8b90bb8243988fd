#pragma once
#include <ostream>

namespace tenstack::app {

// Builds a small scene, runs routines and tweens for a few seconds of fixed frames and prints what
// happened. Returns the exit status.
int RunEngineDemo(std::ostream& out);

}  // namespace tenstack::app
