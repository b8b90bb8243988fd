#pragma once
// The game's sounds, made in code when the game starts: short tones with envelopes, pitch glides and
// bursts of noise, one buffer per cue (and one per step of a chain's rising run). Nothing is read from
// files.
#include <array>
#include <vector>

#include "core/feedback.hpp"

namespace tenstack::audio {

using Samples = std::vector<float>;

class CueBank {
 public:
  // Jumps of a chain rise along a major scale, one note per jump; longer chains stay on the top note.
  static constexpr int kChainSteps = 15;

  explicit CueBank(int sampleRate);
  // The sound of a cue; `step` picks the chain jump's note and is ignored by the others.
  const Samples& Sound(Cue cue, int step) const;

 private:
  std::array<Samples, kCueCount> sounds_;
  std::array<Samples, kChainSteps> chain_;
};

// The frequency of the chain jump of `step` (clamped to the scale), for tests and the bank.
float ChainJumpFrequency(int step);

}  // namespace tenstack::audio
