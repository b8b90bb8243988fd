#pragma once
// What the player hears and feels: the game names a cue where something happens, and whoever plays them
// (the mixer of src/audio, a recorder in tests, nothing at all) sits in the one static slot. The sound and
// vibration switches are honoured here, so a back end only plays what reaches it.
#include <cstdint>

namespace tenstack {

enum class Cue : std::int32_t {
  Touch,       // the finger takes the current cell
  LaneTick,    // the dragged cell crosses into another lane
  Release,     // the finger lets go
  Land,        // a thrown stack has landed
  Merge,       // a thrown stack landed on its own colour
  ChainJump,   // one jump of a chain sequence; the step rises along the chain
  GroupOfTen,  // a group of ten leaves the board
  GoalCount,   // a goal tile counts one down
  Win,
  Loss,
  CoinTick,    // the currency counts up
  Button,
};
inline constexpr int kCueCount = static_cast<int>(Cue::Button) + 1;
const char* CueName(Cue cue);

class FeedbackService {
 public:
  static inline thread_local FeedbackService* instance = nullptr;

  virtual ~FeedbackService() = default;
  // `step` tells the jumps of one chain apart (0 for the first); other cues pass 0.
  virtual void Play(Cue cue, int step) = 0;
  virtual bool CanVibrate() const { return false; }
  virtual void Vibrate(int /*milliseconds*/) {}
};

namespace feedback {

// Plays the cue if a service is there and the sound is on.
void Play(Cue cue, int step = 0);
// A short buzz where the device can and the vibration is on.
void Buzz();
bool CanVibrate();

}  // namespace feedback

}  // namespace tenstack
