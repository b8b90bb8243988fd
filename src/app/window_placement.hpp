#pragma once
// Where the desktop window opens: at the size and place it had when the player last closed it, kept in
// the save, or the first time (or when that no longer fits the monitor) as a portrait phone shape of 85 %
// of the monitor's work area's height, in the middle of it.
#include <optional>

namespace engine {
class KeyValueStore;
}

namespace tenstack::app {

// Screen coordinates of the window system, from the top-left corner.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// The store's keys.
inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

// A window of a 9:16 phone's shape, 85 % of the work area's height (narrower if the area is), centred.
WindowPlacement FitToWorkArea(const WindowPlacement& workArea);
// The remembered placement on this work area: its size at most the area's, its place kept while the
// window then lies wholly inside the area and centred in it otherwise. A size too small to play in gives
// the fitted window.
WindowPlacement RestoreOnWorkArea(const WindowPlacement& remembered, const WindowPlacement& workArea);

// The placement kept in the store; none unless all four keys are there.
std::optional<WindowPlacement> RememberedWindow(const engine::KeyValueStore& store);
void RememberWindow(engine::KeyValueStore& store, const WindowPlacement& placement);

}  // namespace tenstack::app
