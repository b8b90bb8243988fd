#include "engine/screen.hpp"

#include <algorithm>

namespace engine {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetResolution(int width, int height) {
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}

}  // namespace engine
