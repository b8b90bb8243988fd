#pragma once
// The goals and the move counter: one tile per goal, the questions play asks about the goals, and the
// win and loss checks.
#include <vector>

#include "core/enums.hpp"
#include "core/level_numbers.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"
#include "engine/interface/text_label.hpp"
#include "ui/goal_image_handler.hpp"

namespace tenstack {

class UIController : public engine::Component {
 public:
  static inline thread_local UIController* instance = nullptr;

  UIController() {
    movesCount = -5;
    isLevelCompleted = false;
    isInvisibleLevelCompleted = false;
    groupsOfTenSent = 0;
    groupsOnTheirWay = 0;
  }

  // Layout container of the goal tiles and the tile template.
  engine::Node* goalGrid = nullptr;
  engine::Prefab goalImage;
  engine::TextLabel* movesText = nullptr;
  // This and the flags and counts below are views of the level's numbers (goals), where the floors below
  // read them.
  int& movesCount = LevelNumbers::Current().goals.movesCount;
  std::vector<GoalImageHandler*> goalImageHandlers;
  bool& isLevelCompleted = LevelNumbers::Current().goals.isLevelCompleted;
  bool& isInvisibleLevelCompleted = LevelNumbers::Current().goals.isInvisibleLevelCompleted;

  // Creates the tiles of the scene's level and sets the move counter. Run once, when the scene starts,
  // before the board is built (the first board's colour draw reads the tiles and the counter).
  void SetUpGoals();

  int MovesCount() const { return movesCount; }
  void MovesCount(int value);

  void UpdateGoalHandlers(int number);
  void UpdateInvisibleGoalHandlers(int number);
  void CheckLevelComplete();
  void CheckMoveCount();
  void CheckInvisibleLevelComplete();
  engine::Vec3 GetGoalUIPosition(int number) const;
  bool HasGoalNumber(int number) const;
  bool IsCompletedGoal(int number) const;
  int GetTotalGoalValues() const;
  // Groups of ten taken off the board this level, whether they flew to a tile or burst where they stood.
  int& groupsOfTenSent = LevelNumbers::Current().goals.groupsOfTenSent;
  // Groups sent on their way to a tile that have not arrived there yet.
  int& groupsOnTheirWay = LevelNumbers::Current().goals.groupsOnTheirWay;
  void GroupSetOff() { ++groupsOnTheirWay; }
  bool HasGroupsOnTheirWay() const { return groupsOnTheirWay > 0; }

 private:
  engine::StaticSlot<UIController> slot_{instance, this};
};

}  // namespace tenstack
