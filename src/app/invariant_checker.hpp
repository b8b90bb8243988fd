#pragma once
// Checks of the running game that must hold whatever the player does. What follows the frames runs after
// every frame; the inventory of counts, cells, stacks, disks and pools runs whenever input opens after a
// turn (when nothing is in flight), or after every frame when asked, so that an idle frame costs nothing.
//
// Every frame: the level's finish event at most once; input opens again within the stall limit after a
// turn (or the level finishes).
// At each turn (and every frame when asked): no count below zero; every grid cell's row and column match
// its slot; every handed-out disk stands on exactly one stack or flies in a group of ten, and the disk
// pool keeps the rest; likewise for stacks in cells, cells in the grid and chain sequences; nothing a
// pool keeps is in use. At each turn: every stack stands on its cell's column at its height, and every
// disk on its stack; the board is within the bounds a kept level is held to.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace tenstack::app {

struct InvariantViolation {
  // The rule that broke, e.g. "disks are neither lost nor duplicated".
  std::string invariant;
  // What was found, naming the objects.
  std::string detail;
  std::int64_t frame = 0;

  std::string Describe() const;
  // Input stayed closed past the stall limit: the game stopped, rather than broke a rule of its state.
  bool IsStall() const;
};

// A broken rule and what was found.
struct Problem {
  const char* invariant;
  std::string detail;
};

class InvariantChecker {
 public:
  struct Settings {
    // Longest game time without open input, outside a finished level, before the run counts as stalled.
    double stallSeconds = 60.0;
    // Run the inventory after every frame, not only when input opens.
    bool fullCheckEveryFrame = false;
  };

  InvariantChecker() : InvariantChecker(Settings{}) {}
  explicit InvariantChecker(Settings settings) : settings_(settings) {}

  // A new scene: the per-level counts start again and the finish event is followed.
  void OnSceneLoaded();
  // After each frame. Returns the first violation; once one is returned the run should stop.
  std::optional<InvariantViolation> AfterFrame(const engine::Engine& engine);

  // The inventory alone, as it stands. `settled` asks for the state between turns: every slot holds a
  // cell, every count matches its disks, nothing is in flight but groups of ten.
  static std::optional<Problem> CheckInventory(const engine::Scene& scene, bool settled);
  static std::optional<std::string> CheckCounts();
  static std::optional<std::string> CheckGridSlots();
  // Between turns, in every cell in play: the lowest stack stands at the cell's place, each higher one on
  // the top disk of the stack below, and each stack's disks rise from it one disk step apart, on the
  // cell's column.
  static std::optional<std::string> CheckStackPositions();
  // Between turns: the board fits the bounds a kept level of it is held to (BoundsOf), so that a game
  // closed at any turn plays on when it opens again.
  static std::optional<std::string> CheckBoardBounds();

  const Settings& settings() const { return settings_; }
  // Whether input opened again in the last frame checked: the first current cell, or the end of a turn.
  bool inputOpened() const { return inputOpened_; }
  // Whether input was open (InputAccepted) after the last frame checked.
  bool inputOpen() const { return inputWasOpen_; }
  int finishEvents() const { return finishEvents_; }
  // The last finish event's result, if one was raised since the scene loaded.
  std::optional<bool> finishResult() const { return finishResult_; }

 private:
  // The inventory, in order: counts, grid slots, then what stands where. `settled` between turns.
  std::optional<InvariantViolation> AtCheckpoint(const engine::Engine& engine, bool settled) const;
  std::optional<InvariantViolation> Violation(const engine::Engine& engine, const char* invariant,
                                              std::string detail) const;

  Settings settings_;
  int finishEvents_ = 0;
  std::optional<bool> finishResult_;
  bool inputWasOpen_ = false;
  bool inputOpened_ = false;
  // Frames in a row without open input while the level had not finished.
  std::int64_t closedFrames_ = 0;
};

}  // namespace tenstack::app
