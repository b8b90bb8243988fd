/*
 * Keeps the one table of function pointers through which lower floors call the screen. Each Set
 * call merges its non-null entries into that table, and Current hands out a read-only reference to
 * it; an entry that no call has set stays null.
 */
#include "core/screen_hooks.hpp"

namespace tenstack {

namespace {
// Set before main by the files of the floors above, read by every game's thread after: never written
// while games run.
ScreenHooks& Hooks() {
  // Built on the first call, so a Set made while namespace-scope constants are being initialised
  // finds the table ready, whichever file initialises first.
  static ScreenHooks hooks;
  return hooks;
}
}  // namespace

const ScreenHooks& ScreenHooks::Current() { return Hooks(); }

bool ScreenHooks::Set(const ScreenHooks& hooks) {
  ScreenHooks& kept = Hooks();
  // A field added to ScreenHooks needs its own line here, or its hook is silently dropped. When
  // two calls set the same hook, the later one wins.
  if (hooks.hasGoals) kept.hasGoals = hooks.hasGoals;
  if (hooks.setMoves) kept.setMoves = hooks.setMoves;
  if (hooks.restoreCounts) kept.restoreCounts = hooks.restoreCounts;
  if (hooks.goalPosition) kept.goalPosition = hooks.goalPosition;
  if (hooks.groupArrived) kept.groupArrived = hooks.groupArrived;
  if (hooks.hasEffects) kept.hasEffects = hooks.hasEffects;
  if (hooks.showExplosion) kept.showExplosion = hooks.showExplosion;
  if (hooks.showTrail) kept.showTrail = hooks.showTrail;
  if (hooks.setInterfaceColours) kept.setInterfaceColours = hooks.setInterfaceColours;
  if (hooks.paused) kept.paused = hooks.paused;
  if (hooks.finishPanelShown) kept.finishPanelShown = hooks.finishPanelShown;
  if (hooks.headerIn) kept.headerIn = hooks.headerIn;
  if (hooks.touchOnOpening) kept.touchOnOpening = hooks.touchOnOpening;
  if (hooks.firstOnboardingThrow) kept.firstOnboardingThrow = hooks.firstOnboardingThrow;
  if (hooks.onboardingLaneRefused) kept.onboardingLaneRefused = hooks.onboardingLaneRefused;
  return true;
}

}  // namespace tenstack
