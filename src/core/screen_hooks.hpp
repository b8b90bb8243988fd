#pragma once
// What the floors below ask of the screen that sits above them: the goal tiles (UIController), the effects
// (VFXController) and the HUD's colours (CanvasController). The file of each component sets its hooks
// when the program starts (ScreenHooks::Set at namespace scope), so they are the same for every game:
// each hook reaches its own game's single instance, and says so when the scene has none, as a call to
// the instance itself did. A hook left empty (a program built without that floor) does nothing.
#include <optional>
#include <vector>

#include "core/enums.hpp"
#include "engine/math.hpp"

namespace tenstack {

struct ScreenHooks {
  // Whether the goal tiles and the move counter are there (no line when not); the move counter shown
  // and kept at `value` (it stays at 0 once there).
  bool (*hasGoals)() = nullptr;
  void (*setMoves)(int value) = nullptr;
  // A throw taken back: the move counter and the tiles show `moves` and `goalsPending` again.
  void (*restoreCounts)(int moves, const std::vector<int>& goalsPending) = nullptr;
  // The point of the world that a group of goal colour `number` flies to, in front of its tile; none
  // without the goal tiles.
  std::optional<engine::Vec3> (*goalPosition)(int number) = nullptr;
  // A group of goal colour `number` has arrived at its tile: the tile shows its shown count lowered, and
  // the level is checked for its end unless a throw is under way.
  void (*groupArrived)(int number) = nullptr;
  // Whether the effects are there (they are optional: a scene without them still plays); the burst of a
  // group where it stands, and the trail that carries one to its tile.
  bool (*hasEffects)() = nullptr;
  void (*showExplosion)(const engine::Vec3& position, ItemType itemType) = nullptr;
  void (*showTrail)(const engine::Vec3& position, ItemType itemType) = nullptr;
  // The theme's interface and background colours, for the HUD.
  void (*setInterfaceColours)(const engine::Color& interface, const engine::Color& background) = nullptr;
  // Whether the pause panel holds the game, and whether the win or the loss panel is up; both false
  // without the HUD.
  bool (*paused)() = nullptr;
  bool (*finishPanelShown)() = nullptr;
  // Whether the HUD is there and its header in (the panel that blocks touches while the level opens gone).
  bool (*headerIn)() = nullptr;
  // A touch over the interface at `screen` while the level opens: whether it falls on the panel that keeps
  // the board covered (which then brings the header in at once).
  bool (*touchOnOpening)(const engine::Vec2& screen) = nullptr;
  // The first onboarding step's throw into its lane (the hand stops, the panel closes), and a throw it
  // refuses (the player is shown again where to throw).
  void (*firstOnboardingThrow)() = nullptr;
  void (*onboardingLaneRefused)() = nullptr;

  static const ScreenHooks& Current();
  // Sets the hooks that `hooks` has and keeps the others; returns true, to be kept in a namespace-scope
  // constant of the file that sets them.
  static bool Set(const ScreenHooks& hooks);
};

}  // namespace tenstack
