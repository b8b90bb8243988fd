#pragma once
// The building blocks of every sound the game makes: two waves, the envelope that shapes a note, and
// equal-tempered pitches. The cues and the music are both made of these.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tenstack::audio {

enum class Wave { Sine, Triangle };

// One sample of the wave at `phase` cycles.
inline float Oscillator(Wave wave, double phase) {
  const double cycle = phase - std::floor(phase);
  if (wave == Wave::Sine) return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
  return static_cast<float>(4.0 * std::abs(cycle - 0.5) - 1.0);
}

// A linear attack, then an exponential decay (by default down to about -50 dB at the end), and a linear
// fade over `release` seconds so that the last sample is 0.
inline float Envelope(float t, float length, float attack, float decay = 6.0f, float release = 0.004f) {
  if (t < attack) return t / attack;
  const float fall = std::exp(-decay * (t - attack) / std::max(length - attack, 1e-3f));
  const float tail = std::clamp((length - t) / release, 0.0f, 1.0f);
  return fall * tail;
}

// Equal-tempered semitones above A4, in Hz.
inline float Pitch(float semitones) { return 440.0f * std::pow(2.0f, semitones / 12.0f); }

}  // namespace tenstack::audio
