#include "audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace tenstack::audio {

namespace {
// The limiter lets go over about a tenth of a second.
constexpr float kReleaseSeconds = 0.1f;
}  // namespace

Mixer::Mixer(int sampleRate) : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {
  voices_.reserve(kMaxVoices);
}

void Mixer::Start(const Samples& sound, float gain) {
  if (sound.empty()) return;
  if (voices_.size() >= kMaxVoices) {
    // The voice with the least left to play gives way.
    auto nearestEnd = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
      return a.sound->size() - a.position < b.sound->size() - b.position;
    });
    voices_.erase(nearestEnd);
  }
  voices_.push_back({&sound, 0, gain});
}

float Mixer::MixOne() {
  float sum = 0.0f;
  for (Voice& voice : voices_) sum += (*voice.sound)[voice.position++] * voice.gain;
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.sound->size(); });
  return sum;
}

float Mixer::Limit(float sample) {
  // Instant attack: a peak is brought under the ceiling in the very sample it comes; then the gain
  // recovers smoothly towards 1.
  const float magnitude = std::abs(sample);
  const float needed = magnitude * limiterGain_ > kCeiling ? kCeiling / magnitude : 1.0f;
  if (needed < limiterGain_)
    limiterGain_ = needed;
  else
    limiterGain_ += (std::min(1.0f, kCeiling / std::max(magnitude, 1e-9f)) - limiterGain_) * release_;
  return std::clamp(sample * limiterGain_, -kCeiling, kCeiling);
}

void Mixer::Render(float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = voices_.empty() ? 0.0f : Limit(MixOne());
  if (voices_.empty()) limiterGain_ = 1.0f;
}

void Mixer::Render(std::int16_t* out, std::size_t count) {
  mixed_.resize(count);
  Render(mixed_.data(), count);
  for (std::size_t i = 0; i < count; ++i) out[i] = ToPcm(mixed_[i]);
}

std::int16_t ToPcm(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace tenstack::audio
