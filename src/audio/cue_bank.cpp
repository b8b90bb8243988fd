/*
 * Synthesises every cue once, when a CueBank is constructed, so playing one later is only a
 * lookup. MakeCue describes a cue as a chain of notes and noise bursts, and a Builder sums them
 * into one mono float buffer at the given sample rate. Chain jumps take a separate path: the
 * constructor builds one buffer per step from ChainJumpFrequency, and Sound chooses between the
 * two arrays. The buffers do not change after construction.
 */
#include "audio/cue_bank.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "audio/synth.hpp"

namespace tenstack::audio {

namespace {

// A note: a wave gliding from one frequency to another under an attack and an exponential decay.
struct Note {
  // MakeCue fills these fields by position, so reordering them would change the cues without a
  // compile error. Fields left off the end keep their defaults.
  float start = 0.0f;    // seconds into the sound
  float length = 0.1f;   // seconds
  float from = 440.0f;   // Hz
  float to = 440.0f;     // Hz at the end of the note
  float gain = 0.3f;
  float attack = 0.004f;  // seconds
  Wave wave = Wave::Sine;
};

// A burst of noise, lowpassed by `smoothing` (0 bright .. near 1 dull).
struct Noise {
  float start = 0.0f;
  float length = 0.05f;
  float gain = 0.2f;
  float smoothing = 0.5f;
};

// Layers overlap rather than follow one another: each Add mixes into the same buffer at its own
// start time. In Merge, a note at 0.05 s lasting 0.25 s stretches the buffer from 0.22 s to 0.3 s.
class Builder {
 public:
  explicit Builder(int sampleRate) : rate_(sampleRate) {}

  Builder& Add(const Note& note) {
    const auto first = static_cast<std::size_t>(note.start * static_cast<float>(rate_));
    const auto count = static_cast<std::size_t>(note.length * static_cast<float>(rate_));
    Reserve(first + count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate_);
      const float frequency = note.from + (note.to - note.from) * (t / note.length);
      // Phase is summed in cycles, one sample at a time, because the frequency moves; multiplying
      // the current frequency by t would bend the glide.
      phase += frequency / static_cast<double>(rate_);
      samples_[first + i] += note.gain * Envelope(t, note.length, note.attack) * Oscillator(note.wave, phase);
    }
    return *this;
  }

  Builder& Add(const Noise& noise) {
    const auto first = static_cast<std::size_t>(noise.start * static_cast<float>(rate_));
    const auto count = static_cast<std::size_t>(noise.length * static_cast<float>(rate_));
    Reserve(first + count);
    // A fixed generator of its own, so the sounds are the same on every run and never touch the game's draws.
    std::uint32_t state = 0x9E3779B9u;
    float low = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
      state = state * 1664525u + 1013904223u;
      // The top 24 bits fit a float exactly, so the result lies from -1 up to, but not including,
      // 1.
      const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
      // The two weights add up to 1, so the filtered value stays within the range of the noise.
      low = low * noise.smoothing + white * (1.0f - noise.smoothing);
      const float t = static_cast<float>(i) / static_cast<float>(rate_);
      samples_[first + i] += noise.gain * Envelope(t, noise.length, 0.002f) * low;
    }
    return *this;
  }

  // Moves the buffer out, so it must be the last call on a builder.
  Samples Take() { return std::move(samples_); }

 private:
  // Only ever grows, with silence, so a short layer added after a long one cuts nothing off.
  void Reserve(std::size_t size) {
    if (samples_.size() < size) samples_.resize(size, 0.0f);
  }

  int rate_;
  Samples samples_;
};

// Semitones relative to A4, the unit Pitch is given here; adding 12 goes up an octave.
constexpr float kC5 = 3.0f, kE5 = 7.0f, kG5 = 10.0f, kC6 = 15.0f, kEb5 = 6.0f, kG4 = -2.0f, kC4 = -9.0f;

Samples MakeCue(Cue cue, int rate) {
  Builder b(rate);
  switch (cue) {
    case Cue::Touch:
      return b.Add(Note{0.0f, 0.07f, 620.0f, 700.0f, 0.28f}).Take();
    case Cue::LaneTick:
      return b.Add(Note{0.0f, 0.03f, 1800.0f, 1700.0f, 0.16f, 0.001f}).Take();
    case Cue::Release:
      return b.Add(Noise{0.0f, 0.12f, 0.16f, 0.3f}).Add(Note{0.0f, 0.12f, 380.0f, 760.0f, 0.18f}).Take();
    case Cue::Land:
      return b.Add(Note{0.0f, 0.14f, 190.0f, 80.0f, 0.5f, 0.002f}).Add(Noise{0.0f, 0.035f, 0.22f, 0.75f}).Take();
    case Cue::Merge:
      return b.Add(Note{0.0f, 0.22f, Pitch(kC5), Pitch(kC5), 0.22f})
          .Add(Note{0.05f, 0.25f, Pitch(kG5), Pitch(kG5), 0.2f})
          .Take();
    case Cue::GroupOfTen:
      return b.Add(Note{0.0f, 0.16f, Pitch(kE5), Pitch(kE5), 0.18f, 0.002f, Wave::Triangle})
          .Add(Note{0.06f, 0.16f, Pitch(kG5), Pitch(kG5), 0.18f, 0.002f, Wave::Triangle})
          .Add(Note{0.12f, 0.3f, Pitch(kC6), Pitch(kC6), 0.2f, 0.002f, Wave::Triangle})
          .Add(Noise{0.0f, 0.3f, 0.06f, 0.05f})
          .Take();
    case Cue::GoalCount:
      return b.Add(Note{0.0f, 0.14f, Pitch(kC6), Pitch(kC6), 0.2f}).Take();
    case Cue::Win:
      return b.Add(Note{0.0f, 0.18f, Pitch(kC5), Pitch(kC5), 0.24f, 0.004f, Wave::Triangle})
          .Add(Note{0.15f, 0.18f, Pitch(kE5), Pitch(kE5), 0.24f, 0.004f, Wave::Triangle})
          .Add(Note{0.3f, 0.18f, Pitch(kG5), Pitch(kG5), 0.24f, 0.004f, Wave::Triangle})
          .Add(Note{0.45f, 0.6f, Pitch(kC6), Pitch(kC6), 0.28f, 0.004f, Wave::Triangle})
          .Take();
    case Cue::Loss:
      return b.Add(Note{0.0f, 0.28f, Pitch(kG4 + 12.0f), Pitch(kG4 + 12.0f), 0.22f, 0.006f, Wave::Triangle})
          .Add(Note{0.26f, 0.28f, Pitch(kEb5), Pitch(kEb5), 0.22f, 0.006f, Wave::Triangle})
          .Add(Note{0.52f, 0.6f, Pitch(kC4 + 12.0f), Pitch(kC4 + 9.0f), 0.24f, 0.006f, Wave::Triangle})
          .Take();
    case Cue::CoinTick:
      return b.Add(Note{0.0f, 0.045f, 2100.0f, 2400.0f, 0.12f, 0.001f}).Take();
    case Cue::Button:
      return b.Add(Note{0.0f, 0.05f, 900.0f, 780.0f, 0.22f, 0.001f}).Add(Noise{0.0f, 0.012f, 0.08f, 0.2f}).Take();
    case Cue::ChainJump:
      break;  // one per step, made apart
  }
  // Leaves the ChainJump slot of sounds_ empty; Sound never returns that slot.
  return {};
}

}  // namespace

float ChainJumpFrequency(int step) {
  static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
  // Clamping also keeps a negative step from indexing before the table.
  const int clamped = std::clamp(step, 0, CueBank::kChainSteps - 1);
  // Seven notes to the octave: step 9 gives 12 + 4 = 16 semitones, and the top step, 14, gives 24,
  // two octaves above the first.
  const int semitones = 12 * (clamped / 7) + kMajor[static_cast<std::size_t>(clamped % 7)];
  return Pitch(static_cast<float>(semitones + 3));  // from C5 up
}

CueBank::CueBank(int sampleRate) {
  for (int c = 0; c < kCueCount; ++c) sounds_[static_cast<std::size_t>(c)] = MakeCue(static_cast<Cue>(c), sampleRate);
  for (int step = 0; step < kChainSteps; ++step) {
    const float f = ChainJumpFrequency(step);
    chain_[static_cast<std::size_t>(step)] =
        Builder(sampleRate).Add(Note{0.0f, 0.11f, f, f * 1.02f, 0.24f, 0.003f, Wave::Triangle}).Take();
  }
}

// The reference points into the bank, so it is valid only while the bank lives.
const Samples& CueBank::Sound(Cue cue, int step) const {
  if (cue == Cue::ChainJump) return chain_[static_cast<std::size_t>(std::clamp(step, 0, kChainSteps - 1))];
  return sounds_[static_cast<std::size_t>(cue)];
}

}  // namespace tenstack::audio
