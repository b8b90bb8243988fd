#include "audio/game_audio.hpp"

#include <algorithm>
#include <cmath>

#include "core/player_settings.hpp"
#include "engine/log.hpp"

namespace tenstack::audio {

GameAudio::GameAudio()
    : bank_(kSampleRate), mixer_(kSampleRate), music_(kSampleRate), mixed_(kSamplesPerFrame, 0.0f), musicBlock_(kSamplesPerFrame, 0.0f),
      frame_(kSamplesPerFrame, 0) {}

engine::Status GameAudio::RecordTo(const std::string& path) { return wav_.Open(path, kSampleRate); }

void GameAudio::OpenDevice() {
  if (device_) return;
  engine::Result<std::unique_ptr<AudioDevice>> device = OpenAudioDevice(kSampleRate);
  if (device)
    device_ = std::move(*device);
  else
    engine::Log::Write(device.error());
}

void GameAudio::Play(Cue cue, int step) {
  const std::uint32_t bit = 1u << static_cast<unsigned>(cue);
  // Chain jumps of different runs are different notes; other repeats in one frame would only be louder.
  if (cue != Cue::ChainJump && (startedThisFrame_ & bit) != 0) return;
  if (cue == Cue::CoinTick) {
    // With a tick at frame 10, requests in frames 11 to 13 are dropped and frame 14 ticks again.
    if (frames_ - lastCoinTick_ < kCoinTickFrames) return;
    lastCoinTick_ = frames_;
  }
  startedThisFrame_ |= bit;
  mixer_.Start(bank_.Sound(cue, step));
}

void GameAudio::AddMusic(bool cueSounds) {
  const auto rate = static_cast<float>(kSampleRate);
  const float fadeTarget = settings::MusicOn() ? 1.0f : 0.0f;
  if (musicFade_ == 0.0f && fadeTarget == 0.0f) return;  // off: the loop waits where it stopped
  const float fadeStep = 1.0f / (kMusicFadeSeconds * rate);
  // Down in a straight line within a few milliseconds, back up smoothly.
  const float duckStep = (1.0f - kDuckedGain) / (kDuckSeconds * rate);
  const float unduck = 1.0f - std::exp(-1.0f / (kUnduckSeconds * rate));
  std::fill(musicBlock_.begin(), musicBlock_.end(), 0.0f);
  music_.Render(musicBlock_.data(), musicBlock_.size(), 1.0f);
  // The gains move sample by sample, so neither a fade nor a duck clicks.
  for (std::size_t i = 0; i < mixed_.size(); ++i) {
    musicFade_ = fadeTarget > musicFade_ ? std::min(fadeTarget, musicFade_ + fadeStep)
                                         : std::max(fadeTarget, musicFade_ - fadeStep);
    duck_ = cueSounds ? std::max(kDuckedGain, duck_ - duckStep) : duck_ + (1.0f - duck_) * unduck;
    mixed_[i] += musicBlock_[i] * musicGain();
  }
}

void GameAudio::EndFrame() {
  // A cue started this frame or one still sounding ducks the music for the whole frame.
  const bool cueSounds = mixer_.voices() > 0;
  mixer_.Render(mixed_.data(), mixed_.size());
  AddMusic(cueSounds);
  for (std::size_t i = 0; i < frame_.size(); ++i) frame_[i] = ToPcm(mixed_[i]);
  if (device_) device_->Queue(frame_.data(), frame_.size());
  wav_.Write(frame_.data(), frame_.size());
  startedThisFrame_ = 0;
  ++frames_;
}

}  // namespace tenstack::audio
