#pragma once
// The pace of a turn. A turn (from an accepted release until input opens again) plays at a time scale that
// rises with its length: 1 for its first second, then rising to the fastest scale, so a long chain does not
// keep the player waiting. A touch on the board while the turn plays (but not one on the next current cell,
// which is there to take it), and every goal having all its groups
// sent, play the rest at the fastest scale; the latter holds until a finish panel shows. Everything the
// turn does waits in game time (routines' waits, tweens, per-frame moves), so the same throws give the same
// boards at any scale. The level's opening (from the scene's start until input first opens: the board
// building its stacks, the first current cell made, the header coming in) plays at `openingScale` the
// same way. Between turns the
// scale is 1.
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class TurnTimeScale : public engine::Component {
 public:
  static inline thread_local TurnTimeScale* instance = nullptr;

  // Seconds of a turn (real time) played at the scale of 1.
  float unscaledSeconds = 1.0f;
  // Real seconds over which the scale then rises to the fastest.
  float rampSeconds = 3.0f;
  float fastestScale = 8.0f;
  // The pace of the level's opening.
  static constexpr float kOpeningScale = 4.0f;
  float openingScale = kOpeningScale;
  // Off, every turn plays at the scale of 1.
  bool scalesTurns = true;

  // The scale for a turn that has lasted `seconds` of real time.
  float ScaleAfter(float seconds) const;
  // The rest of the running turn plays at the fastest scale; outside a turn, nothing.
  void FastForward();
  bool InTurn() const { return inTurn_; }
  bool FastForwarding() const { return fastForward_; }
  // The level is still opening: input has not opened yet since the scene started.
  bool Opening() const { return !opened_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool TurnRuns() const;
  bool GoalsAllSent() const;
  bool TouchedTheBoard() const;
  // Whether the opening is over, and so it stays for the scene.
  bool OpeningOver();
  void Apply(float scale);

  bool inTurn_ = false;
  bool fastForward_ = false;
  bool opened_ = false;
  float turnSeconds_ = 0.0f;
  engine::StaticSlot<TurnTimeScale> slot_{instance, this};
};

}  // namespace tenstack
