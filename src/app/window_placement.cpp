/*
 * Works out the desktop window's rectangle from the monitor's work area and keeps it in the
 * key-value store. A remembered rectangle is adjusted to the current area or given up for a fitted
 * one. Areas carry their own origin, so the results also hold on a monitor that does not start at
 * 0, 0.
 */
#include "app/window_placement.hpp"

#include <algorithm>
#include <cmath>

#include "engine/key_value_store.hpp"

namespace tenstack::app {

namespace {
constexpr double kShareOfHeight = 0.85;
constexpr double kWidthPerHeight = 9.0 / 16.0;
// Smaller than this on either side, a remembered window is not worth restoring.
constexpr int kSmallestSide = 160;

WindowPlacement Centred(int width, int height, const WindowPlacement& area) {
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

bool Inside(const WindowPlacement& window, const WindowPlacement& area) {
  return window.x >= area.x && window.y >= area.y && window.x + window.width <= area.x + area.width &&
         window.y + window.height <= area.y + area.height;
}
}  // namespace

WindowPlacement FitToWorkArea(const WindowPlacement& workArea) {
  // On a 1920 x 1080 area at 0, 0 this gives height 918 and width 516, placed at 702, 81.
  int height = static_cast<int>(std::lround(workArea.height * kShareOfHeight));
  int width = static_cast<int>(std::lround(height * kWidthPerHeight));
  // Width rules on a narrow area: 400 wide gives a height of 711.
  if (width > workArea.width) {
    width = workArea.width;
    height = static_cast<int>(std::lround(width / kWidthPerHeight));
  }
  return Centred(std::max(width, 1), std::max(height, 1), workArea);
}

WindowPlacement RestoreOnWorkArea(const WindowPlacement& remembered, const WindowPlacement& workArea) {
  // Judged on the remembered size, before it is cut to the area.
  if (remembered.width < kSmallestSide || remembered.height < kSmallestSide) return FitToWorkArea(workArea);
  WindowPlacement window = remembered;
  window.width = std::min(window.width, workArea.width);
  window.height = std::min(window.height, workArea.height);
  // Tested after the cut, so a window that was merely too large may keep its corner.
  return Inside(window, workArea) ? window : Centred(window.width, window.height, workArea);
}

std::optional<WindowPlacement> RememberedWindow(const engine::KeyValueStore& store) {
  // A partly written placement counts as none.
  for (const char* key : {kWindowXKey, kWindowYKey, kWindowWidthKey, kWindowHeightKey})
    if (!store.HasKey(key)) return std::nullopt;
  return WindowPlacement{store.GetInt(kWindowXKey), store.GetInt(kWindowYKey), store.GetInt(kWindowWidthKey),
                         store.GetInt(kWindowHeightKey)};
}

void RememberWindow(engine::KeyValueStore& store, const WindowPlacement& placement) {
  store.SetInt(kWindowXKey, placement.x);
  store.SetInt(kWindowYKey, placement.y);
  store.SetInt(kWindowWidthKey, placement.width);
  store.SetInt(kWindowHeightKey, placement.height);
}

}  // namespace tenstack::app
