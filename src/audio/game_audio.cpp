#include "audio/game_audio.hpp"

#include "engine/log.hpp"

namespace tenstack::audio {

GameAudio::GameAudio() : bank_(kSampleRate), mixer_(kSampleRate), frame_(kSamplesPerFrame, 0) {}

engine::Status GameAudio::RecordTo(const std::string& path) { return wav_.Open(path, kSampleRate); }

void GameAudio::OpenDevice(bool libraryLines) {
  if (device_) return;
  engine::Result<std::unique_ptr<AudioDevice>> device = OpenAudioDevice(kSampleRate, libraryLines);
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
    if (frames_ - lastCoinTick_ < kCoinTickFrames) return;
    lastCoinTick_ = frames_;
  }
  startedThisFrame_ |= bit;
  mixer_.Start(bank_.Sound(cue, step));
}

void GameAudio::EndFrame() {
  mixer_.Render(frame_.data(), frame_.size());
  if (device_) device_->Queue(frame_.data(), frame_.size());
  wav_.Write(frame_.data(), frame_.size());
  startedThisFrame_ = 0;
  ++frames_;
}

}  // namespace tenstack::audio
