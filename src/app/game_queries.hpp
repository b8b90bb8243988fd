#pragma once
// Questions the runner asks the running game scene, through the managers' static slots. Each answers
// "no" or nothing while the game scene is not loaded.
#include <optional>
#include <string>
#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"

namespace tenstack {
class MultiObjectController;
}

namespace tenstack::app {

// Whether a touch now would be taken: the level is on, the board is built, a current cell waits, no
// throw is under way and no panel of the interface covers the cell (the same tests as the touch input's).
bool InputAccepted();
bool GameFinished();
// The current cell while one is in play.
MultiObjectController* CurrentCell();
int LaneCount();
// World position of lane's entry slot; none for a lane that is not on the board.
std::optional<engine::Vec3> LanePosition(int lane);
// The finish controls a player could press now. Next shows on the win panel; restart is offered during
// play (the header's) and on the fail panel, not on the win panel.
bool NextControlShown();
bool RestartControlShown();
// The fail panel offers to play the lost level on.
bool ContinueControlShown();

// The HUD of play on the screen, in pixels from the lower left: the level label, the coins, the restart
// and settings controls, the goals card, the tip and the undo controls, each while it shows.
struct ScreenElement {
  std::string name;
  engine::Rect rect;
};
std::vector<ScreenElement> HudOnScreen();
// The board on the screen, in pixels from the lower left: the bounds of the lanes' floor, from the row
// where the current cell waits to the last row; none without a board.
std::optional<engine::Rect> BoardOnScreen();

// Lanes that the first onboarding step accepts: only the one at x = 1 while that step is open, every
// lane otherwise (empty result).
std::vector<int> LanesTheOnboardingAccepts();

}  // namespace tenstack::app
