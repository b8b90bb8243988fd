/*
 * Wraps one GLFW window and its OpenGL ES context, and turns GLFW's callbacks into calls on the
 * engine's input. Open starts GLFW, creates the window and makes its context current; the
 * constructor then hooks the callbacks up, and the destructor takes everything down. While events
 * are polled or waited for, the static callbacks find their Window through the user pointer and
 * queue touches, pointer moves, scrolls and back presses. The cursor, button and focus callbacks
 * share pressed_, so a press ends in a release or a cancel, not both.
 */
#include "render/window.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

#include "engine/input.hpp"

namespace render {

namespace {

// GLFW reports errors through a callback; the last one becomes the reason a window could not be opened.
std::string gLastError;

void KeepError(int, const char* description) { gLastError = description ? description : "unknown GLFW error"; }

GLFWwindow* CreateWindow(const Window::Settings& settings, bool egl) {
  // Hints persist in GLFW from one call to the next, so each attempt starts from the defaults.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  if (egl) glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  // Frames are drawn offscreen, multisampled, and copied in; the window needs neither samples nor depth.
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, settings.windowClass.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, settings.windowClass.c_str());
#ifdef GLFW_WAYLAND_APP_ID
  glfwWindowHintString(GLFW_WAYLAND_APP_ID, settings.appId.c_str());
#endif
  GLFWmonitor* monitor = settings.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  // Fullscreen takes the size of the monitor's current mode, so the screen does not change
  // resolution; the settings' size stands when there is no monitor or no mode.
  int width = settings.width, height = settings.height;
  if (monitor)
    if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) width = mode->width, height = mode->height;
  return glfwCreateWindow(width, height, settings.title.c_str(), monitor, nullptr);
}

// Wayland has no window icons: GLFW reports that as an error, which is no reason to stop.
void SetIcons(GLFWwindow* window, const std::vector<Bitmap>& icons) {
  if (icons.empty()) return;
  // GLFW copies the pixels before it returns, so pointers into `icons` are enough, and the
  // const_cast only meets GLFWimage's type. Each icon needs at least one pixel, as front() reads
  // the first.
  std::vector<GLFWimage> images;
  for (const Bitmap& icon : icons)
    images.push_back({icon.width, icon.height, const_cast<unsigned char*>(&icon.pixels.front().r)});
  glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

}  // namespace

engine::Result<std::unique_ptr<Window>> Window::Open(const Settings& settings) {
  // Set before glfwInit so that a failure to start is caught too; the text is cleared so that an
  // earlier error is not given as the reason.
  glfwSetErrorCallback(KeepError);
  gLastError.clear();
  if (!glfwInit()) return engine::Error(gLastError.empty() ? "the window system could not be started" : gLastError);
  // The native context first; EGL where the X server offers no GLX for OpenGL ES (some virtual displays).
  GLFWwindow* window = CreateWindow(settings, false);
  if (!window) window = CreateWindow(settings, true);
  if (!window) {
    // When both attempts fail, this is the last error reported, normally the EGL attempt's.
    std::string reason = gLastError.empty() ? "no OpenGL ES 3.0 context" : gLastError;
    glfwTerminate();
    return engine::Error(std::move(reason));
  }
  // The swap interval applies to the current context, so the context has to be made current first.
  glfwMakeContextCurrent(window);
  glfwSwapInterval(settings.vsync ? 1 : 0);
  SetIcons(window, settings.icons);
  return std::unique_ptr<Window>(new Window(window));
}

Window::Window(GLFWwindow* window) : window_(window) {
  // The callbacks use this pointer without checking it, so it is set before they are installed. It
  // also ties them to this object's address.
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetMouseButtonCallback(window_, OnButton);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetScrollCallback(window_, OnScroll);
  glfwSetWindowRefreshCallback(window_, OnRefresh);
}

Window::~Window() {
  glfwDestroyWindow(window_);
  // This shuts down GLFW as a whole, so two Windows cannot live side by side: the first one
  // destroyed would take the other's window with it.
  glfwTerminate();
}

void Window::PollEvents() { glfwPollEvents(); }
// Returns after a tenth of a second at the latest, even when no event has come.
void Window::WaitEvents() { glfwWaitEventsTimeout(0.1); }
bool Window::closeRequested() const { return glfwWindowShouldClose(window_) != 0; }
void Window::SwapBuffers() { glfwSwapBuffers(window_); }

Window::Area Window::workArea() const {
  // Stays all zeros when there is no primary monitor.
  Area area;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
  return area;
}

Window::Area Window::placement() const {
  Area area;
  glfwGetWindowPos(window_, &area.x, &area.y);
  glfwGetWindowSize(window_, &area.width, &area.height);
  return area;
}

void Window::Place(const Area& area) {
  glfwSetWindowPos(window_, area.x, area.y);
  glfwSetWindowSize(window_, area.width, area.height);
}

void Window::Show() { glfwShowWindow(window_); }

int Window::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}

int Window::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

// With a 540 x 1170 window on a 1080 x 2340 framebuffer both scales are 2, so the point (100, 100)
// becomes (200, 2340 - 200) = (200, 2140). The max with 1 avoids dividing by zero when the window
// has no size.
engine::Vec2 Window::ToFramebuffer(double x, double y) const {
  int windowW = 1, windowH = 1, bufferW = 1, bufferH = 1;
  glfwGetWindowSize(window_, &windowW, &windowH);
  glfwGetFramebufferSize(window_, &bufferW, &bufferH);
  // Window coordinates run down from the top; the engine's up from the bottom, in framebuffer pixels.
  float sx = static_cast<float>(bufferW) / static_cast<float>(std::max(windowW, 1));
  float sy = static_cast<float>(bufferH) / static_cast<float>(std::max(windowH, 1));
  return {static_cast<float>(x) * sx, static_cast<float>(bufferH) - static_cast<float>(y) * sy};
}

void Window::OnCursor(GLFWwindow* handle, double x, double y) {
  auto* self = static_cast<Window*>(glfwGetWindowUserPointer(handle));
  // Kept even when no input is attached: OnFocus is given no position of its own and cancels at
  // this one.
  self->cursor_ = self->ToFramebuffer(x, y);
  if (!self->input_) return;
  if (self->pressed_) self->input_->QueueTouch(0, engine::PointerAction::Move, self->cursor_.x, self->cursor_.y);
  else self->input_->QueuePointer(engine::PointerAction::Move, self->cursor_.x, self->cursor_.y);
}

void Window::OnButton(GLFWwindow* handle, int button, int action, int) {
  auto* self = static_cast<Window*>(glfwGetWindowUserPointer(handle));
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(handle, &x, &y);
  self->cursor_ = self->ToFramebuffer(x, y);
  bool down = action == GLFW_PRESS;
  // GLFW sends releases for held buttons after the focus callback. OnFocus has cleared pressed_ by
  // then, so no Up follows its Cancel.
  if (down == self->pressed_) return;
  self->pressed_ = down;
  if (self->input_)
    self->input_->QueueTouch(0, down ? engine::PointerAction::Down : engine::PointerAction::Up, self->cursor_.x,
                             self->cursor_.y);
}

// A press that loses the window (another window takes the focus) is cancelled, as a phone cancels a touch.
void Window::OnFocus(GLFWwindow* handle, int focused) {
  auto* self = static_cast<Window*>(glfwGetWindowUserPointer(handle));
  if (focused || !self->pressed_) return;
  self->pressed_ = false;
  if (self->input_) self->input_->QueueTouch(0, engine::PointerAction::Cancel, self->cursor_.x, self->cursor_.y);
}

// Only marks the request; several before the next TakeRefreshRequest count as one.
void Window::OnRefresh(GLFWwindow* handle) { static_cast<Window*>(glfwGetWindowUserPointer(handle))->refreshAsked_ = true; }

bool Window::TakeRefreshRequest() { return std::exchange(refreshAsked_, false); }

void Window::OnScroll(GLFWwindow* handle, double, double y) {
  auto* self = static_cast<Window*>(glfwGetWindowUserPointer(handle));
  if (self->input_) self->input_->QueueScroll(static_cast<float>(y));
}

// Esc is the game's back key (it pauses); without a game to hear it, it closes the window.
void Window::OnKey(GLFWwindow* handle, int key, int, int action, int) {
  // GLFW also sends repeats while the key is held; only the press itself counts, so one hold goes
  // back once.
  if (key != GLFW_KEY_ESCAPE || action != GLFW_PRESS) return;
  auto* self = static_cast<Window*>(glfwGetWindowUserPointer(handle));
  if (self->input_)
    self->input_->QueueBack();
  else
    glfwSetWindowShouldClose(handle, GLFW_TRUE);
}

}  // namespace render
