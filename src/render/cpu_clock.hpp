#pragma once
// Clocks for the frame statistics: processor time of the calling thread (what the game's own thread
// spends, whatever other threads such as a software GL do) and the wall clock, in milliseconds.

namespace render {

class CpuClock {
 public:
  static double ThreadMilliseconds();
  static double WallMilliseconds();
};

}  // namespace render
