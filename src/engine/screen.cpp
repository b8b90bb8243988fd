/*
 * Holds one screen size per thread, starting at the defaults, and marks that thread's scene
 * revision when the size changes.
 */
#include "engine/screen.hpp"

#include <algorithm>

#include "engine/scene_revision.hpp"

namespace engine {

namespace {
thread_local int gWidth = Screen::kDefaultWidth;
thread_local int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetResolution(int width, int height) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  // Compared after clamping: setting 0 by -5 on a 1 by 1 screen changes nothing, so readers keep
  // what they cached.
  if (w == gWidth && h == gHeight) return;
  gWidth = w;
  gHeight = h;
  SceneRevision::Mark();
}

}  // namespace engine
