#pragma once
// The size of the screen in pixels. Headless runs keep a virtual phone screen; the window sets its own size.

namespace engine {

class Screen {
 public:
  // A portrait 9:16 phone, so headless runs frame the board as the default camera positions expect.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // Sizes below one pixel are raised to one, so that aspect ratios and scale factors stay finite.
  static void SetResolution(int width, int height);
};

}  // namespace engine
