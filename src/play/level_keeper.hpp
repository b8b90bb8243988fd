#pragma once
// Keeps the level in play in the save at every turn boundary (a current cell ready and input open again)
// and plays a kept level on when the game scene loads for it again: the board and the current cell are
// built from what was kept instead of being drawn, the HUD shows the kept moves and goals, and the random
// generator goes on from where it stood, so the next throw plays as it would have without the break.
// Beside it the keeper holds the turn boundary before the last throw, so that the throw can be taken
// back (once: the boundary before that is not kept); it survives a restart like the level itself.
// A finished level, the restart and the next level clear what was kept; a kept level that does not fit
// the level to play is dropped with one log line.
#include <optional>
#include <string>

#include "core/kept_level.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class LevelKeeper : public engine::Component {
 public:
  static inline thread_local LevelKeeper* instance = nullptr;

  // When the scene starts, before the goals and the board are set up: takes the save's kept level if it
  // fits the level the progress is at, and drops it (one log line, the key deleted) if it does not.
  void TakeKeptLevel(const Level& level, int levelIndex, int levelNumber);
  // The kept level being played on, until its current cell is ready; none for a level drawn afresh.
  const KeptLevel* Resuming() const { return resuming_ ? &*resuming_ : nullptr; }
  // The kept current cell is ready: the colour draw and the random generator go on from where they stood.
  void ResumeDraws();
  // A turn boundary of a level that goes on: the level as it stands goes into the save.
  void KeepTurn();
  // Deletes the kept level from the save; nothing is kept again in this scene (until a continue).
  void Forget();
  // For a scene that plays another level than the progress one (a replay from the map): nothing is
  // taken, kept or deleted, so the progress level's kept level waits in the save.
  void StandAside() { standingAside_ = true; }

  // Why the last throw cannot be taken back now, if it cannot: none was thrown since the level started
  // or since the last take-back, a throw is under way, or the level is over.
  std::optional<std::string> WhyNoUndo() const;
  // Takes the last throw back: the board and the current cell are built again as they stood at the turn
  // boundary before it, the goals and the moves show its counts, and the random generator goes on from
  // where it stood then, so that the same throw plays the same way again. Only when WhyNoUndo has none.
  void Undo();
  // A lost level plays on: kept again from its next turn boundary, as a level played on after a continue.
  void Continue();
  bool Continued() const { return continued_; }

  // What the save would keep for the game scene as it stands.
  static KeptLevel Capture();

 protected:
  void Awake() override;

 private:
  void TakeStateBeforeThrow(const Level& level, int levelIndex, int levelNumber, std::optional<ItemType> scripted);

  std::optional<KeptLevel> resuming_;
  // The level at the last turn boundary, and at the one before the last throw (while it can be taken back).
  std::optional<KeptLevel> lastTurn_;
  std::string lastTurnText_;
  std::optional<KeptLevel> beforeThrow_;
  // The current cell of this turn boundary was built from what was kept: no throw led to it.
  bool resumedTurn_ = false;
  bool continued_ = false;
  // Set once the level has ended (finished, restarted, left) in this scene.
  bool ended_ = false;
  bool standingAside_ = false;
  engine::StaticSlot<LevelKeeper> slot_{instance, this};
};

}  // namespace tenstack
