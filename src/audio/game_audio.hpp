#pragma once
// The game's sound: takes the cues, mixes one fixed frame of samples after each frame of the game and
// hands them to the output device and, for --record-audio, to a WAV file, so that a recording follows the
// game's frames exactly whatever the machine's speed. The music loop plays under the cues while the
// Music switch is on, ducked while a cue sounds. Vibration goes through here too where the platform has it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_device.hpp"
#include "audio/cue_bank.hpp"
#include "audio/mixer.hpp"
#include "audio/music_loop.hpp"
#include "audio/wav_file.hpp"
#include "core/feedback.hpp"
#include "engine/static_slot.hpp"

namespace tenstack::audio {

class GameAudio final : public FeedbackService {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kSamplesPerFrame = kSampleRate / 60;
  // The coins tick at most this often while they count up.
  static constexpr int kCoinTickFrames = 4;
  // The music's gain while a cue sounds (about -9 dB), and how fast it goes down and comes back.
  static constexpr float kDuckedGain = 0.35f;
  static constexpr float kDuckSeconds = 0.005f;
  static constexpr float kUnduckSeconds = 0.15f;
  // How long the music takes to come in (at the start, and when switched on) and to go.
  static constexpr float kMusicFadeSeconds = 0.6f;

  GameAudio();

  // Fails when the file cannot be made.
  engine::Status RecordTo(const std::string& path);
  // Ends the recording, if any: the file is put in place whole, or the error says why it is not.
  engine::Status EndRecording() { return wav_.Close(); }
  // Opens the platform's output (none: the game stays silent, with one log line).
  void OpenDevice();
  bool hasDevice() const { return device_ != nullptr; }

  void Play(Cue cue, int step) override;
  // Mixes the frame that just ran: the cues, and the music when the Music switch is on.
  void EndFrame();
  // The music's gain now: its fade times its ducking (0 when it is off).
  float musicGain() const { return musicFade_ * duck_; }

  // The platform's vibration, where it has one.
  std::function<void(int)> vibrate;
  std::function<bool()> canVibrate;
  bool CanVibrate() const override { return canVibrate && canVibrate(); }
  void Vibrate(int milliseconds) override {
    if (vibrate) vibrate(milliseconds);
  }

 private:
  CueBank bank_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  WavWriter wav_;
  MusicLoop music_;
  std::vector<float> mixed_;
  std::vector<float> musicBlock_;
  std::vector<std::int16_t> frame_;
  float musicFade_ = 0.0f;
  float duck_ = 1.0f;
  // The cues started in this frame: the same cue twice in one frame is heard once.
  std::uint32_t startedThisFrame_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t lastCoinTick_ = -kCoinTickFrames;
  engine::StaticSlot<FeedbackService> slot_{instance, this};

  void AddMusic(bool cueSounds);
};

}  // namespace tenstack::audio
