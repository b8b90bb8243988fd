#pragma once
// The page's canvas (#canvas) as the game's screen: a WebGL 2 context made through the toolchain's GLFW,
// a drawing buffer kept at the canvas's laid-out size times the device's pixel ratio, and the canvas's
// touches and mouse handed to the engine. Touch and mouse events on the canvas are taken from the page
// (preventDefault), so that a drag never scrolls, zooms or reloads it.
#include <memory>
#include <string>

#include "engine/result.hpp"

struct GLFWwindow;

namespace tenstack::app {
class PageInput;
}

namespace tenstack::web {

class BrowserCanvas {
 public:
  // Fails with the reason when the browser gives no WebGL 2 context.
  static engine::Result<std::unique_ptr<BrowserCanvas>> Open();
  ~BrowserCanvas();
  BrowserCanvas(const BrowserCanvas&) = delete;
  BrowserCanvas& operator=(const BrowserCanvas&) = delete;

  // Sizes the drawing buffer to the canvas as laid out now (the page turned, the window resized, the
  // page zoomed) and tells the input.
  void Fit();
  int width() const { return width_; }
  int height() const { return height_; }
  double pixelRatio() const { return pixelRatio_; }

  // Where the canvas's pointer events go from now on (none drops them).
  void Listen(app::PageInput* input);

 private:
  explicit BrowserCanvas(GLFWwindow* window) : window_(window) {}
  void RegisterCallbacks();

  GLFWwindow* window_;
  app::PageInput* input_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  double pixelRatio_ = 1;
};

}  // namespace tenstack::web
