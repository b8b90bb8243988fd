// The mixer's voice cap and limiter, the cues made at start-up, and the frame-by-frame recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/cue_bank.hpp"
#include "audio/game_audio.hpp"
#include "audio/mixer.hpp"
#include "audio/music_loop.hpp"
#include "core/player_settings.hpp"
#include "engine/storage.hpp"
#include "audio/wav_file.hpp"

namespace tenstack::audio {
namespace {

// Render output and cue lengths are measured against this rate: 4800 samples are a tenth of a
// second, 240 samples five milliseconds.
constexpr int kRate = 48000;
// The limiter's ceiling on the 16-bit scale, so that it can be compared directly with what Peak
// returns.
const int kCeilingSample = static_cast<int>(std::lround(Mixer::kCeiling * 32767.0f));

Samples Constant(float value, std::size_t length) { return Samples(length, value); }

// Each sample is widened to int before its sign is dropped, because the magnitude of -32768 does
// not fit in 16 bits. An empty block gives 0.
int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The cases reach the limiter in different ways: ten sounds at 0.5 add up to 5.0, while a single
// one at 4.0 is too loud without any company. The 25 sounds also exceed the voice cap, so Start
// has to make room instead of adding voices.
TEST(Mixer, KeepsEveryMixUnderTheCeilingHoweverManySoundsPileUp) {
  struct Case {
    const char* what;
    int sounds;
    float level;
  };
  const Case cases[] = {{"one sound at full scale", 1, 1.0f},
                        {"a cascade of ten loud sounds", 10, 0.5f},
                        {"more sounds than voices", 25, 0.9f},
                        {"one sound far past full scale", 1, 4.0f}};
  for (const Case& c : cases) {
    Mixer mixer(kRate);
    // As long as the rendered block, so a sound that keeps its voice fills the block to its last
    // sample.
    const Samples loud = Constant(c.level, 4800);
    for (int i = 0; i < c.sounds; ++i) mixer.Start(loud);
    EXPECT_LE(mixer.voices(), Mixer::kMaxVoices) << c.what;
    std::vector<std::int16_t> out(4800);
    mixer.Render(out.data(), out.size());
    EXPECT_LE(Peak(out), kCeilingSample) << c.what;
    // A mixer that muted loud input would pass the upper bound alone. The peak must therefore
    // reach the ceiling, with one step allowed for rounding.
    EXPECT_GE(Peak(out), kCeilingSample - 1) << c.what << ": limited, not silenced";
  }
}

TEST(Mixer, PassesAQuietSoundUnchangedAndRecoversAfterALoudOne) {
  Mixer mixer(kRate);
  const Samples quiet{0.25f, -0.5f, 0.1f};
  mixer.Start(quiet);
  std::vector<std::int16_t> out(4);
  mixer.Render(out.data(), out.size());
  // 0.1 of full scale is about 3276.7 and rounds to 3277. The fourth sample lies past the end of
  // the three-sample sound, so it must be written as 0.
  EXPECT_EQ(out, (std::vector<std::int16_t>{8192, -16384, 3277, 0}));

  // These 480 samples span exactly the two 240-sample blocks rendered below. Four of them add up
  // to 4.0, which forces the gain far down.
  const Samples loud = Constant(1.0f, 480);
  for (int i = 0; i < 4; ++i) mixer.Start(loud);
  std::vector<std::int16_t> block(240);
  mixer.Render(block.data(), block.size());
  EXPECT_LT(mixer.limiterGain(), 0.2f);
  // Once everything has played out the next sound starts at full gain again.
  mixer.Render(block.data(), block.size());
  mixer.Start(quiet);
  mixer.Render(out.data(), out.size());
  EXPECT_EQ(out[1], -16384);
}

TEST(Mixer, ANewSoundTakesTheVoiceNearestItsEndWhenAllAreBusy) {
  Mixer mixer(kRate);
  // Started longest first, so the oldest voice is not the one nearest its end.
  std::vector<Samples> sounds;
  // The lengths run 190, 180 and so on down to 100 samples. At 0.01 each, ten voices add up to
  // only about 0.1.
  for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i) sounds.push_back(Constant(0.01f, 190 - 10 * i));
  for (const Samples& s : sounds) mixer.Start(s);
  const Samples longest = Constant(0.01f, 1000);
  mixer.Start(longest);
  EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
  // The 100-sample sound gave way: past its end all ten voices still play (had the oldest, the
  // 190-sample one, given way, the 100-sample one would have ended here and left nine).
  std::vector<std::int16_t> out(101);
  mixer.Render(out.data(), out.size());
  EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
  // With these 100 samples 201 have been rendered, which is past the end of the 190-sample sound
  // but well inside the 1000-sample one.
  std::vector<std::int16_t> rest(100);
  mixer.Render(rest.data(), rest.size());
  EXPECT_EQ(mixer.voices(), 1u) << "only the long sound is left";
}

TEST(CueBank, EveryCueIsAShortSoundThatStartsAndEndsQuietly) {
  const CueBank bank(kRate);
  for (int c = 0; c < kCueCount; ++c) {
    const Cue cue = static_cast<Cue>(c);
    const Samples& sound = bank.Sound(cue, 0);
    // This has to stop the test: max_element would return end() for an empty sound, and front()
    // and back() need an element.
    ASSERT_FALSE(sound.empty()) << CueName(cue);
    EXPECT_LT(sound.size(), static_cast<std::size_t>(kRate * 1.5)) << CueName(cue);
    // Compares magnitudes, so a deep negative swing counts as the peak too; the outer abs then
    // drops its sign.
    const float peak = std::abs(*std::max_element(sound.begin(), sound.end(), [](float a, float b) {
      return std::abs(a) < std::abs(b);
    }));
    EXPECT_GT(peak, 0.05f) << CueName(cue) << " is audible";
    EXPECT_LT(peak, 1.0f) << CueName(cue);
    // No click at either end.
    EXPECT_LT(std::abs(sound.front()), 0.02f) << CueName(cue);
    EXPECT_LT(std::abs(sound.back()), 0.02f) << CueName(cue);
  }
}

TEST(CueBank, AChainRisesStepByStepAndStaysOnItsTopNote) {
  for (int step = 1; step < CueBank::kChainSteps; ++step)
    EXPECT_GT(ChainJumpFrequency(step), ChainJumpFrequency(step - 1)) << step;
  // Steps outside the scale are clamped: beyond the last step the top note repeats, and below zero
  // the first note is used.
  EXPECT_EQ(ChainJumpFrequency(CueBank::kChainSteps + 5), ChainJumpFrequency(CueBank::kChainSteps - 1));
  EXPECT_EQ(ChainJumpFrequency(-1), ChainJumpFrequency(0));
  const CueBank bank(kRate);
  EXPECT_NE(bank.Sound(Cue::ChainJump, 0), bank.Sound(Cue::ChainJump, 1));
}

class GameAudioRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() / ("tenstack_audio_" + std::to_string(::getpid()) + ".wav")).string();
    // The cues alone; the music has tests of its own.
    engine::Storage::Current().SetInt(settings::kMusic, 0);
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    engine::Storage::Current().DeleteKey(settings::kMusic);
  }

  // The recording of `frames` frames, with the cues of each frame played before it is mixed.
  std::vector<std::int16_t> Record(const std::vector<std::vector<Cue>>& cuesPerFrame) {
    {
      // Lives in its own block so that it is destroyed, and the recording finished, before ReadWav
      // opens the file.
      GameAudio sound;
      const engine::Status recording = sound.RecordTo(path_);
      EXPECT_TRUE(recording) << recording.error();
      for (const std::vector<Cue>& cues : cuesPerFrame) {
        for (Cue cue : cues) sound.Play(cue, 0);
        sound.EndFrame();
      }
    }
    std::optional<WavData> wav = ReadWav(path_);
    EXPECT_TRUE(wav);
    // The expectation above does not end the test, so an unreadable file yields an empty vector
    // instead of a dereferenced empty optional.
    return wav ? wav->samples : std::vector<std::int16_t>{};
  }

  std::string path_;
};

// A recording is whole or says why not: a full disk, and the most a WAV file can count, which a
// 12-hour run reaches (its byte count used to wrap around and start again from zero).
TEST_F(GameAudioRecording, ARecordingIsWholeOrSaysWhyNot) {
  const std::vector<std::int16_t> second(48000, 1000);
  {
    WavWriter full;
    ASSERT_TRUE(full.Open("/dev/full", 48000));
    full.Write(second.data(), second.size());
    EXPECT_EQ(full.Close().error(), "cannot write /dev/full (No space left on device)");
  }
  {
    // Ten seconds of sound into a file that may hold 60000 bytes: 30000 samples kept, and said.
    WavWriter capped;
    ASSERT_TRUE(capped.Open(path_, 48000, 60000));
    for (int i = 0; i < 10; ++i) capped.Write(second.data(), second.size());
    EXPECT_EQ(capped.Close().error(), path_ + ": the recording stops after 0 h 0 min, the most sound a WAV file can hold");
  }
  std::optional<WavData> wav = ReadWav(path_);
  ASSERT_TRUE(wav) << "what was kept is a sound WAV file";
  EXPECT_EQ(wav->samples.size(), 30000u);
  EXPECT_EQ(WavWriter::kMostDataBytes + 36, 0xFFFFFFFEULL) << "the RIFF size fits in 32 bits, on a whole sample";
}

TEST_F(GameAudioRecording, WritesOneFixedFrameOfSamplesPerFrameAndSilenceWithoutCues) {
  const std::vector<std::int16_t> samples = Record({{}, {}, {}});
  EXPECT_EQ(samples.size(), 3u * GameAudio::kSamplesPerFrame);
  EXPECT_EQ(Peak(samples), 0);
}

TEST_F(GameAudioRecording, HearsTheSameCueTwiceInOneFrameOnce) {
  // The empty second frame lets the comparison cover how the sound carries on after the frame it
  // was played in.
  const std::vector<std::int16_t> once = Record({{Cue::Land}, {}});
  const std::vector<std::int16_t> twice = Record({{Cue::Land, Cue::Land}, {}});
  EXPECT_GT(Peak(once), 0);
  EXPECT_EQ(once, twice);
}

TEST_F(GameAudioRecording, LetsTheCoinsTickOnlyEveryFewFrames) {
  // The recording is exactly one tick interval long, so only the tick of frame 0 may be heard; one
  // more frame would let a second tick through.
  std::vector<std::vector<Cue>> everyFrame(GameAudio::kCoinTickFrames, {Cue::CoinTick});
  std::vector<std::vector<Cue>> firstOnly(GameAudio::kCoinTickFrames, std::vector<Cue>{});
  firstOnly[0] = {Cue::CoinTick};
  EXPECT_EQ(Record(everyFrame), Record(firstOnly));
}

TEST(MusicLoop, StaysUnderAQuarterOfFullScaleAndJoinsItsEndToItsStartWithoutAClick) {
  MusicLoop music(kRate);
  const auto length = static_cast<std::size_t>(music.length());
  EXPECT_NEAR(static_cast<double>(length) / kRate, MusicLoop::kBars * MusicLoop::kBarSeconds, 1e-3);
  // Twice round, in frames of a sixtieth of a second as the game asks for it.
  std::vector<float> played(2 * length, 0.0f);
  for (std::size_t at = 0; at < played.size(); at += GameAudio::kSamplesPerFrame)
    music.Render(played.data() + at, std::min<std::size_t>(GameAudio::kSamplesPerFrame, played.size() - at), 1.0f);
  float peak = 0.0f, largestStep = 0.0f;
  for (std::size_t i = 1; i < played.size(); ++i) {
    peak = std::max(peak, std::abs(played[i]));
    if (i != length) largestStep = std::max(largestStep, std::abs(played[i] - played[i - 1]));
  }
  EXPECT_LE(peak, MusicLoop::kPeak);
  EXPECT_GT(peak, 0.1f) << "audible";
  // The second round is the first again, and the seam steps no more than the music does anywhere else.
  for (std::size_t i = length; i < played.size(); i += 997) ASSERT_NEAR(played[i], played[i - length], 1e-4f) << i;
  EXPECT_LE(std::abs(played[length] - played[length - 1]), largestStep);
  EXPECT_EQ(music.position(), 0);
}

TEST_F(GameAudioRecording, TheMusicSwitchFadesTheMusicInAndOut) {
  engine::Storage::Current().SetInt(settings::kMusic, 1);
  GameAudio sound;
  for (int frame = 0; frame < 60; ++frame) sound.EndFrame();
  EXPECT_FLOAT_EQ(sound.musicGain(), 1.0f) << "in within a second";
  engine::Storage::Current().SetInt(settings::kMusic, 0);
  sound.EndFrame();
  EXPECT_GT(sound.musicGain(), 0.0f) << "no click: it fades";
  for (int frame = 0; frame < 60; ++frame) sound.EndFrame();
  EXPECT_EQ(sound.musicGain(), 0.0f);
}

}  // namespace
}  // namespace tenstack::audio
