#include "web/browser_canvas.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/page_input.hpp"
#include "engine/input.hpp"

namespace tenstack::web {

namespace {

constexpr const char* kCanvas = "#canvas";
// WebGL 2 promises renderbuffers of 2048 pixels a side and phones give 4096; a larger screen is drawn
// at a lower ratio.
constexpr int kLargestSide = 4096;
constexpr unsigned short kPrimaryButton = 0;

// The callbacks get the address of the canvas's input pointer, which lives as long as the canvas.
app::PageInput* InputOf(void* user) { return *static_cast<app::PageInput**>(user); }

engine::PointerAction TouchAction(int eventType) {
  switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART: return engine::PointerAction::Down;
    case EMSCRIPTEN_EVENT_TOUCHMOVE: return engine::PointerAction::Move;
    case EMSCRIPTEN_EVENT_TOUCHEND: return engine::PointerAction::Up;
    default: return engine::PointerAction::Cancel;
  }
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* user) {
  if (app::PageInput* input = InputOf(user)) {
    const engine::PointerAction action = TouchAction(eventType);
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (touch.isChanged) input->Touch(touch.identifier, action, touch.targetX, touch.targetY);
    }
  }
  // Taken from the page: no scrolling, zooming, pull-to-reload, nor the mouse events a browser makes
  // up from touches.
  return EM_TRUE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* user) {
  app::PageInput* input = InputOf(user);
  if (!input) return EM_FALSE;
  // The canvas covers the page, so the page's coordinates are the canvas's.
  const double x = event->clientX, y = event->clientY;
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button == kPrimaryButton) input->MouseButton(true, x, y);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button == kPrimaryButton) input->MouseButton(false, x, y);
      return EM_FALSE;
    default:
      // A button let go outside the browser's window sends no mouseup; the next move tells.
      if ((event->buttons & 1) == 0) input->MouseButton(false, x, y);
      input->MouseMove(x, y);
      return EM_FALSE;
  }
}

// A browser's wheel gives pixels (about 100 a notch), lines (3 a notch) or pages; up is negative.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* user) {
  app::PageInput* input = InputOf(user);
  if (!input) return EM_FALSE;
  constexpr double kPixelsPerNotch = 100.0, kLinesPerNotch = 3.0;
  const double perNotch = event->deltaMode == DOM_DELTA_PIXEL ? kPixelsPerNotch
                          : event->deltaMode == DOM_DELTA_LINE ? kLinesPerNotch
                                                               : 1.0;
  input->Wheel(-event->deltaY / perNotch);
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
  app::PageInput* input = InputOf(user);
  if (input == nullptr || event->repeat || std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
  input->Back();
  return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  if (app::PageInput* input = InputOf(user)) input->CancelAll();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  app::PageInput* input = InputOf(user);
  if (input && event->hidden) input->CancelAll();
  return EM_FALSE;
}

}  // namespace

engine::Result<std::unique_ptr<BrowserCanvas>> BrowserCanvas::Open() {
  if (!glfwInit()) return engine::Error("the page's GLFW could not start");
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // Frames are drawn offscreen, multisampled, and copied in; an opaque canvas lets the page show
  // nothing through it.
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
  GLFWwindow* window = glfwCreateWindow(1, 1, "Tenstack", nullptr, nullptr);
  if (!window) {
    glfwTerminate();
    return engine::Error("this browser gives the page no WebGL 2");
  }
  glfwMakeContextCurrent(window);
  std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas(window));
  canvas->RegisterCallbacks();
  canvas->Fit();
  return canvas;
}

BrowserCanvas::~BrowserCanvas() {
  input_ = nullptr;
  glfwDestroyWindow(window_);
  glfwTerminate();
}

void BrowserCanvas::RegisterCallbacks() {
  void* user = &input_;
  emscripten_set_touchstart_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, OnMouse);
  // On the window, so that a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, user, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(user, EM_TRUE, OnVisibility);
}

void BrowserCanvas::Fit() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  cssWidth = std::max(cssWidth, 1.0), cssHeight = std::max(cssHeight, 1.0);
  double ratio = emscripten_get_device_pixel_ratio();
  if (!(ratio > 0)) ratio = 1;
  ratio = std::min(ratio, kLargestSide / std::max(cssWidth, cssHeight));
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width, height_ = height;
  }
  pixelRatio_ = ratio;
  if (input_) input_->SetView(cssWidth, cssHeight, width_, height_);
}

void BrowserCanvas::Listen(app::PageInput* input) {
  input_ = input;
  if (input_) input_->SetView(width_ / pixelRatio_, height_ / pixelRatio_, width_, height_);
}

}  // namespace tenstack::web
