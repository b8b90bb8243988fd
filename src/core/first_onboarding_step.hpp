#pragma once
// The scripted first throw of a new player: the stack cells build its opening, the input takes only the
// release over one lane, and the store remembers once it is done.
#include "core/enums.hpp"

namespace tenstack {
struct Level;
}

namespace tenstack::onboarding {

// The store key that marks the step as done (1); the tutorial manager, the tools and the soak write it.
inline constexpr const char* kFirstStepKey = "TUTORIAL1";
// The one x at which the input takes the first throw.
inline constexpr float kFirstThrowLaneX = 1.0f;

// The scripted opening: the two front cells of lane 2 hold one stack each of the opening colour, 5 disks
// in the front row and 4 behind it, and the current cell one stack of 5; every other board cell draws as
// usual.
inline constexpr int kScriptedLane = 2;
inline constexpr ItemType kScriptedColour = ItemType::Blue;
inline constexpr int kScriptedFrontCellDisks = 5;
inline constexpr int kScriptedSecondCellDisks = 4;
inline constexpr int kScriptedCurrentCellDisks = 5;

// The disks of the scripted stack of the board cell in `lane` at `depth` (0 is the front row); 0 for a
// cell the opening leaves to the draw.
constexpr int ScriptedCellDisks(int lane, int depth) {
  if (lane != kScriptedLane) return 0;
  if (depth == 0) return kScriptedFrontCellDisks;
  return depth == 1 ? kScriptedSecondCellDisks : 0;
}

// Whether the first step has been done on this installation: the key holds the number 1, whether it was
// stored as an integer or as a float.
bool FirstStepDone();

// Whether the level has what the first step needs: the lane at x = 1 for its throw and lane 2 for its
// scripted cells, which an odd number of lanes, 3 or more, gives.
bool FirstStepFits(const Level& level);

// Whether the first step is on in the level being played: not done yet, and the level fits it. On a level
// that does not fit, the step waits for one that does, so that no level refuses every lane.
bool FirstStepRuns();

}  // namespace tenstack::onboarding
