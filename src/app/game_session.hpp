#pragma once
// One game: the content, the store, the publisher package, the engine with the real scenes, stepped on
// fixed 1/60 s frames with the invariants checked after each frame; headless, or shown by a frame host.
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_host.hpp"
#include "app/invariant_checker.hpp"
#include "audio/game_audio.hpp"
#include "engine/engine.hpp"
#include "engine/key_value_store.hpp"
#include "engine/result.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::app {

// What a headless run ends with.
struct RunStatus {
  static constexpr int kOk = 0;
  static constexpr int kBadInput = 1;
  // A script's `until` ran out of time, or saw the other result.
  static constexpr int kExpectationFailed = 2;
  static constexpr int kBroken = 3;

  int exitCode = kOk;
  std::string message;
  // The run ended early but normally (its window was closed, its length was reached): exit status 0, and
  // whatever drives the game stops.
  bool stopped = false;

  bool ok() const { return exitCode == kOk && !stopped; }
  static RunStatus Ok() { return {}; }
  static RunStatus Stopped() { return {kOk, {}, true}; }
  static RunStatus BadInput(std::string message) { return {kBadInput, std::move(message)}; }
  static RunStatus Broken(std::string message) { return {kBroken, std::move(message)}; }
};

struct SessionSettings {
  std::uint64_t seed = 0;
  std::string save = ":memory:";
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<std::pair<std::string, std::string>> sets;  // written into the store before the game starts
  std::string events;                                     // analytics events file; "" keeps them in memory
  InvariantChecker::Settings invariants;
  // Echo the game's log to standard error (off for runs that print their own output).
  bool echoLog = true;
  // Where the save's and the events file's warnings go (a save moved aside, a full disk, a failed events
  // file), in every kind of run, echo or not.
  std::ostream* warnings = &std::cerr;
  // The sound: mixed when heard (`audioDevice`, opened at the start; or later through audio()) or
  // recorded (`recordAudio`, a WAV file of the mixed frames).
  bool audio = false;
  bool audioDevice = false;
  std::string recordAudio;
};

class GameSession {
 public:
  // Opens the store, applies the sets and starts the boot scene. The content must outlive the session.
  // Check status() before stepping: a bad --set value leaves it not ok, with the save not opened and no
  // scene loaded.
  GameSession(const scenes::GameContent& content, const SessionSettings& settings);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  const RunStatus& status() const { return status_; }
  // The broken invariant that stopped the run, if that is what stopped it.
  const std::optional<InvariantViolation>& violation() const { return violation_; }
  engine::Engine& engine() { return *engine_; }
  const engine::Engine& engine() const { return *engine_; }
  InvariantChecker& invariants() { return invariants_; }
  const InvariantChecker& invariants() const { return invariants_; }
  const engine::KeyValueStore& store() const { return store_; }
  // Whether the --events file could not take every report (its warning was shown).
  bool EventsLost() const;
  // Ends the --record-audio recording, if any, and says why its file is not whole.
  engine::Status EndRecording();
  // Whether the level-finish report has been sent since the scene loaded: the last step of the finish
  // flow, after its reward and its panel.
  bool FinishReported() const;
  // The sound of the run, if it has any.
  audio::GameAudio* audio() { return audio_.get(); }

  // Shows the frames from now on (none: headless). The host must outlive the session.
  void SetHost(FrameHost* host);
  FrameHost* host() const { return host_; }

  // One fixed frame and the invariants after it; false once the run is broken or stopped (status() tells).
  bool Step();
  // Steps until `done` holds (checked before each frame) or `seconds` of game time have passed.
  // Returns whether `done` held; false also when the run broke.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  // Whether input is open (InputAccepted). Asked by a `done` of StepUntil right after one of its steps, it
  // is what the invariants read after that step, since nothing else has run since.
  bool InputOpen() const;
  // Frames played; a faster turn plays several of the engine's steps in one.
  std::int64_t frame() const;
  // Frames since the current scene was loaded.
  std::int64_t framesInScene() const { return frame() - sceneStartFrame_; }

  // How long a driver of the game waits for input: a little past the stall limit, so that input that
  // never opens is reported as the stall it is, however long --stall-seconds allows.
  double LongestInputWait() const { return invariants_.settings().stallSeconds + 1.0; }

  // Called after each frame in which input opened again: the first current cell, or the end of a turn.
  std::function<void()> onInputOpened;
  int turnsSeen() const { return turnsSeen_; }

 private:
  void OnSceneLoaded();
  bool StartAudio(const SessionSettings& settings);

  RunStatus status_;
  std::optional<InvariantViolation> violation_;
  engine::KeyValueStore store_;
  std::unique_ptr<audio::GameAudio> audio_;
  std::unique_ptr<engine::Engine> engine_;
  InvariantChecker invariants_;
  FrameHost* host_ = nullptr;
  std::int64_t sceneStartFrame_ = 0;
  std::size_t reportsAtSceneStart_ = 0;
  int turnsSeen_ = 0;
  // Inside StepUntil, between one of its steps and the next look at `done`.
  bool justStepped_ = false;
};

// Reads the levels (the shipped ones for an empty folder) and the shipped theme. Fails with their
// problems, one line each.
engine::Result<scenes::GameContent> LoadContent(const std::string& levelsFolder);

}  // namespace tenstack::app
