// The game heard through its cues and its recorded sound: a scripted throw on a one-throw level, played
// with the drag, the release and the landing at known frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/input_script.hpp"
#include "audio/game_audio.hpp"
#include "audio/music_loop.hpp"
#include "audio/recording_feedback.hpp"
#include "audio/wav_file.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app {
namespace {

using audio::HeardCue;
using testing_support::HeadlessGame;

const std::string kOneThrowLevels = std::string(TENSTACK_FIXTURES_DIR) + "/levels/one_throw";

scenes::GameContent OneThrowContent() {
  engine::Result<scenes::GameContent> content = LoadContent(kOneThrowLevels);
  EXPECT_TRUE(content) << content.error();
  return content ? std::move(*content) : scenes::GameContent{};
}

ScriptCommand Command(const std::string& line) {
  std::istringstream in(line + "\n");
  ParsedScript script = ParseScript(in);
  EXPECT_FALSE(script.error) << line;
  return script.commands.at(0);
}

// The frames at which the scripted throw touched, and let go.
struct ThrowFrames {
  int touch = 0;
  int release = 0;
};

// The first level's board is red all over, so any lane merges; the current cell waits over lane 1, and
// the throw drags it one lane on, into lane 2. Played on to the win panel.
ThrowFrames PlayTheOneThrow(CommandPlayer& player, GameSession& session) {
  EXPECT_TRUE(player.Execute(Command("until input")).ok()) << session.status().message;
  ThrowFrames frames;
  frames.touch = static_cast<int>(session.frame()) + 1;
  EXPECT_TRUE(player.Execute(Command("throw 2")).ok()) << session.status().message;
  frames.release = static_cast<int>(session.frame());
  EXPECT_TRUE(player.Execute(Command("until win 30")).ok()) << session.status().message;
  EXPECT_TRUE(player.Execute(Command("wait 3")).ok()) << session.status().message;
  return frames;
}

std::vector<HeardCue> Of(const std::vector<HeardCue>& heard, Cue cue) {
  std::vector<HeardCue> some;
  std::copy_if(heard.begin(), heard.end(), std::back_inserter(some), [&](const HeardCue& c) { return c.cue == cue; });
  return some;
}

const HeardCue* First(const std::vector<HeardCue>& heard, Cue cue) {
  auto it = std::find_if(heard.begin(), heard.end(), [&](const HeardCue& c) { return c.cue == cue; });
  return it == heard.end() ? nullptr : &*it;
}

TEST(SoundScenario, AThrowIsHeardAsTouchLaneTickReleaseLandingMergeARisingChainGroupsTheGoalAndTheWin) {
  audio::RecordingFeedback recorder;
  HeadlessGame game(OneThrowContent());
  CommandPlayer player(*game.session);
  const ThrowFrames frames = PlayTheOneThrow(player, *game.session);
  const std::vector<HeardCue>& heard = recorder.heard;
  ASSERT_GE(heard.size(), 3u);

  // The drag: nothing before the touch, one tick for the one lane crossed, the release as the finger lifts.
  EXPECT_EQ(heard[0], (HeardCue{frames.touch, Cue::Touch, 0}));
  EXPECT_EQ(heard[1].cue, Cue::LaneTick);
  EXPECT_GT(heard[1].frame, frames.touch);
  EXPECT_EQ(heard[2], (HeardCue{frames.release, Cue::Release, 0}));
  EXPECT_EQ(Of(heard, Cue::LaneTick).size(), 1u);
  EXPECT_EQ(Of(heard, Cue::Touch).size(), 1u);

  // The stack lands later, on its own colour.
  ASSERT_GE(heard.size(), 5u);
  EXPECT_EQ(heard[3].cue, Cue::Land);
  EXPECT_GT(heard[3].frame, frames.release);
  EXPECT_EQ(heard[4], (HeardCue{heard[3].frame, Cue::Merge, 0}));

  // The chain runs upwards one note per jump, each jump after the one before.
  const std::vector<HeardCue> jumps = Of(heard, Cue::ChainJump);
  ASSERT_GE(jumps.size(), 2u);
  for (std::size_t i = 0; i < jumps.size(); ++i) {
    EXPECT_EQ(jumps[i].step, static_cast<int>(i));
    if (i > 0) {
      EXPECT_GT(jumps[i].frame, jumps[i - 1].frame);
    }
  }
  EXPECT_GT(jumps.front().frame, heard[3].frame);

  // The gathered stack leaves in groups; the one goal counts its one group down once, then the win.
  const HeardCue* group = First(heard, Cue::GroupOfTen);
  const HeardCue* counted = First(heard, Cue::GoalCount);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(counted, nullptr);
  EXPECT_GE(group->frame, jumps.back().frame);
  EXPECT_GT(counted->frame, group->frame);
  EXPECT_EQ(Of(heard, Cue::GoalCount).size(), 1u);
  EXPECT_EQ(heard.back().cue, Cue::Win);
  EXPECT_GT(heard.back().frame, counted->frame);
  EXPECT_TRUE(Of(heard, Cue::Loss).empty());
}

// The samples of engine frame `frame` (the first frame is 1) in the recording.
struct FrameAudio {
  int peak = 0;
};
FrameAudio AudioOfFrame(const audio::WavData& wav, int frame) {
  FrameAudio result;
  const std::size_t first = static_cast<std::size_t>(frame - 1) * audio::GameAudio::kSamplesPerFrame;
  for (std::size_t i = first; i < first + audio::GameAudio::kSamplesPerFrame && i < wav.samples.size(); ++i)
    result.peak = std::max(result.peak, std::abs(static_cast<int>(wav.samples[i])));
  return result;
}

class SoundRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tenstack_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(SoundRecording, AScriptedGameIsSilentUntilTheTouchHearsOnlyTheDragUntilTheReleaseAndSoundsAtTheLanding) {
  SessionSettings settings = testing_support::QuietSettings();
  // The cues alone: the music is the next test's.
  settings.sets.emplace_back("Music", "0");
  settings.recordAudio = Path("game.wav");
  std::vector<HeardCue> heard;
  ThrowFrames frames;
  std::int64_t framesPlayed = 0;
  {
    HeadlessGame game(OneThrowContent(), settings);
    ASSERT_NE(game.session->audio(), nullptr);
    audio::RecordingFeedback recorder(game.session->audio());
    CommandPlayer player(*game.session);
    frames = PlayTheOneThrow(player, *game.session);
    heard = recorder.heard;
    framesPlayed = game.session->frame();
  }
  std::optional<audio::WavData> wav = audio::ReadWav(Path("game.wav"));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sampleRate, audio::GameAudio::kSampleRate);
  ASSERT_EQ(wav->samples.size(), static_cast<std::size_t>(framesPlayed) * audio::GameAudio::kSamplesPerFrame);

  for (int frame = 1; frame < frames.touch; ++frame) ASSERT_EQ(AudioOfFrame(*wav, frame).peak, 0) << "frame " << frame;
  EXPECT_GT(AudioOfFrame(*wav, frames.touch).peak, 1000) << "the touch is heard";
  for (const HeardCue& cue : heard)
    if (cue.frame > frames.touch && cue.frame < frames.release) {
      EXPECT_EQ(cue.cue, Cue::LaneTick) << cue.frame;
    }

  const HeardCue* landing = First(heard, Cue::Land);
  ASSERT_NE(landing, nullptr);
  // Quiet again between the release's whoosh and the landing, then the landing's thud.
  EXPECT_EQ(AudioOfFrame(*wav, landing->frame - 1).peak, 0);
  EXPECT_GT(AudioOfFrame(*wav, landing->frame).peak, 3000);

  const int loudest = std::abs(static_cast<int>(*std::max_element(
      wav->samples.begin(), wav->samples.end(), [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); })));
  EXPECT_LE(loudest, static_cast<int>(audio::Mixer::kCeiling * 32767.0f) + 1) << "never at full scale";
}

TEST_F(SoundRecording, WithTheSoundAndTheMusicSwitchedOffTheRecordingOfTheSameGameIsSilent) {
  const std::string script = Path("game.script");
  std::ofstream(script) << "until input\nthrow 2\nuntil win 30\nwait 3\n";
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--headless", "--save", ":memory:", "--levels", kOneThrowLevels, "--seed", "1", "--set", "TUTORIAL1=1", "--set",
       "Sound=0", "--set", "Music=0", "--script", script, "--record-audio", Path("silent.wav")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::optional<audio::WavData> wav = audio::ReadWav(Path("silent.wav"));
  ASSERT_TRUE(wav);
  // Long enough for the throw, the chain and the win panel.
  EXPECT_GT(wav->samples.size(), 400u * audio::GameAudio::kSamplesPerFrame);
  EXPECT_TRUE(std::all_of(wav->samples.begin(), wav->samples.end(), [](std::int16_t s) { return s == 0; }));
}

// A disk that fills during the run: the game plays to its end, then says so in one line and exits 1.
TEST_F(SoundRecording, ARecordingOntoAFullDiskEndsTheRunWithOneLineAndExit1) {
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--headless", "--save", ":memory:", "--frames", "5", "--record-audio", "/dev/full"});
  EXPECT_EQ(run.exitCode, RunStatus::kBadInput);
  EXPECT_EQ(run.err, "tenstack: --record-audio: cannot write /dev/full (No space left on device)\n");
}

// The root mean square of frame `frame` (the first is 1) of `samples`.
double FrameRms(const std::vector<double>& samples, int frame) {
  const std::size_t first = static_cast<std::size_t>(frame - 1) * audio::GameAudio::kSamplesPerFrame;
  double sum = 0.0;
  for (std::size_t i = first; i < first + audio::GameAudio::kSamplesPerFrame; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / audio::GameAudio::kSamplesPerFrame);
}

TEST_F(SoundRecording, TheMusicPlaysFromTheStartQuietlyAndStepsBackWhileACueSounds) {
  const std::string script = Path("game.script");
  std::ofstream(script) << "until input\nthrow 2\nuntil win 30\nwait 3\n";
  // The same game three times: the music alone, the cues alone, and both, as a player hears it.
  const auto record = [&](const char* sound, const char* music, const std::string& name) {
    const testing_support::RunResult run = testing_support::RunCommandLine(
        {"--headless", "--save", ":memory:", "--levels", kOneThrowLevels, "--seed", "1", "--set", "TUTORIAL1=1",
         "--set", std::string("Sound=") + sound, "--set", std::string("Music=") + music, "--script", script,
         "--record-audio", Path(name)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::optional<audio::WavData> wav = audio::ReadWav(Path(name));
    EXPECT_TRUE(wav);
    return wav ? std::vector<double>(wav->samples.begin(), wav->samples.end()) : std::vector<double>{};
  };
  const std::vector<double> music = record("0", "1", "music.wav");
  const std::vector<double> cues = record("1", "0", "cues.wav");
  const std::vector<double> both = record("1", "1", "both.wav");
  ASSERT_EQ(music.size(), cues.size());
  ASSERT_EQ(both.size(), cues.size());
  const int frames = static_cast<int>(music.size() / audio::GameAudio::kSamplesPerFrame);
  ASSERT_GT(frames, 400);

  const double loudest = std::abs(*std::max_element(music.begin(), music.end(), [](double a, double b) {
    return std::abs(a) < std::abs(b);
  }));
  EXPECT_LE(loudest, audio::MusicLoop::kPeak * 32767.0) << "a quarter of full scale at most";
  // Heard from the first second on, long before the first touch.
  EXPECT_GT(FrameRms(music, 60), 300.0);
  for (int frame = 60; frame <= frames; frame += 30) EXPECT_GT(FrameRms(music, frame), 100.0) << "frame " << frame;

  // The music under the cues is what the cues alone leave of the mix (the cues are mixed on their own).
  std::vector<double> under(both.size());
  for (std::size_t i = 0; i < both.size(); ++i) under[i] = both[i] - cues[i];
  int ducked = 0, clear = 0;
  for (int frame = 31; frame <= frames; ++frame) {
    const double full = FrameRms(music, frame);
    if (full < 200.0) continue;
    const double ratio = FrameRms(under, frame) / full;
    // A cue sounding since the frame before: the music is down by 6 dB at least.
    if (FrameRms(cues, frame) > 0.0 && FrameRms(cues, frame - 1) > 0.0) {
      EXPECT_LE(ratio, 0.5) << "frame " << frame;
      ++ducked;
    }
    // Three quarters of a second after the last cue it is back in full.
    bool quiet = true;
    for (int back = 0; back < 45 && quiet; ++back) quiet = FrameRms(cues, frame - back) == 0.0;
    if (quiet) {
      EXPECT_NEAR(ratio, 1.0, 0.02) << "frame " << frame;
      ++clear;
    }
  }
  EXPECT_GT(ducked, 20) << "the throw, the chain and the win sound for a while";
  // The quiet frames: the opening (which plays four steps a frame) and the end, after the win's sounds.
  EXPECT_GT(clear, 60);
}

TEST_F(SoundRecording, ARecordingThatCannotBeWrittenIsRefusedBeforeTheGameStarts) {
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--headless", "--save", ":memory:", "--frames", "5", "--record-audio", Path("no/such/folder/out.wav")});
  EXPECT_EQ(run.exitCode, RunStatus::kBadInput);
  EXPECT_NE(run.err.find("--record-audio"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tenstack::app
