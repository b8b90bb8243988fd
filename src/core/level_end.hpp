#pragma once
// The win and loss checks, on the level's numbers: every goal tile's shown count done is a win; no
// moves left with not every group already on its way is a loss. Either raises the event hub's
// FinishLevel once.
namespace tenstack::level_end {

// Checks for the win, then (unless every group is on its way already) for the loss.
void CheckLevelComplete();
// Checks for the loss only.
void CheckMoveCount();

}  // namespace tenstack::level_end
