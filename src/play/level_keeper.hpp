#pragma once
// Keeps the level in play in the save at every turn boundary (a current cell ready and input open again)
// and plays a kept level on when the game scene loads for it again: the board and the current cell are
// built from what was kept instead of being drawn, the HUD shows the kept moves and goals, and the random
// generator goes on from where it stood, so the next throw plays as it would have without the break.
// A finished level, the restart and the next level clear what was kept; a kept level that does not fit
// the level to play is dropped with one log line.
#include <optional>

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
  // After the goals are set up: the tiles and the move counter show the kept counts.
  void ShowKeptGoalsAndMoves() const;
  // The kept current cell is ready: the colour draw and the random generator go on from where they stood.
  void ResumeDraws();
  // A turn boundary of a level that goes on: the level as it stands goes into the save.
  void KeepTurn();
  // Deletes the kept level from the save; nothing is kept again in this scene.
  void Forget();

  // What the save would keep for the game scene as it stands.
  static KeptLevel Capture();

 protected:
  void Awake() override;

 private:
  std::optional<KeptLevel> resuming_;
  // Set once the level has ended (finished, restarted, left) in this scene.
  bool ended_ = false;
  engine::StaticSlot<LevelKeeper> slot_{instance, this};
};

}  // namespace tenstack
