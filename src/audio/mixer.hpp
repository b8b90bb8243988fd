#pragma once
// Mixes the sounds that play at once into one mono stream: at most kMaxVoices together (a new sound
// takes the place of the one nearest its end), then a peak limiter that keeps every sample below
// kCeiling, so a cascade of groups of ten never clips.
#include <cstdint>
#include <vector>

#include "audio/cue_bank.hpp"

namespace tenstack::audio {

class Mixer {
 public:
  static constexpr std::size_t kMaxVoices = 10;
  // About -3 dB below full scale.
  static constexpr float kCeiling = 0.7f;

  explicit Mixer(int sampleRate);

  // The sound must outlive its voice (the cue bank's do).
  void Start(const Samples& sound, float gain = 1.0f);
  // Mixes the next `count` samples into `out` as 16-bit samples.
  void Render(std::int16_t* out, std::size_t count);
  // The same, as samples of -1 to 1, for more to be added to them.
  void Render(float* out, std::size_t count);
  std::size_t voices() const { return voices_.size(); }
  // The limiter's gain now (1 when nothing was too loud lately).
  float limiterGain() const { return limiterGain_; }

 private:
  struct Voice {
    const Samples* sound;
    std::size_t position;
    float gain;
  };
  float MixOne();
  float Limit(float sample);

  std::vector<Voice> voices_;
  std::vector<float> mixed_;
  float limiterGain_ = 1.0f;
  float release_;
};

// A sample of -1 to 1 as a 16-bit one.
std::int16_t ToPcm(float sample);

}  // namespace tenstack::audio
