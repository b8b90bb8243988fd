#pragma once
// The game's window: a GLFW window with an OpenGL ES 3.0 context, portrait like a phone unless told
// otherwise. The mouse is the first finger: pressing, dragging and releasing the primary button becomes
// touch 0 of the engine's input (and so its pointer); moving without a press moves the pointer only.
// Positions are framebuffer pixels from the lower-left corner, as the engine expects.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/result.hpp"
#include "render/bitmap.hpp"

struct GLFWwindow;

namespace engine {
class Input;
}

namespace render {

class Window {
 public:
  struct Settings {
    // A 9:19.5 phone in portrait.
    int width = 540;
    int height = 1170;
    bool fullscreen = false;
    bool vsync = true;
    // A hidden window shows once Show is called (after it has been placed, say).
    bool visible = true;
    std::string title = "Tenstack";
    // What the desktop matches the window to its launcher by: the X11 WM_CLASS (both its parts), the
    // desktop entry's StartupWMClass; and the Wayland app id, the desktop entry's name (a GLFW of 3.4 or
    // later sets it; 3.3 has no way to).
    std::string windowClass = "tenstack";
    std::string appId = "org.tenstack.Tenstack";
    // The window's icon in the sizes there are, for the title bar, the task switcher and the dock
    // (_NET_WM_ICON on X11; Wayland takes the desktop entry's icon instead).
    std::vector<Bitmap> icons;
  };

  // Fails with the reason when there is no display or no OpenGL ES 3.0 for it.
  static engine::Result<std::unique_ptr<Window>> Open(const Settings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Where pointer events go from now on (none drops them).
  void SetInput(engine::Input* input) { input_ = input; }
  // Handles the window system's events, queueing input; WaitEvents sleeps until there is one.
  void PollEvents();
  void WaitEvents();
  bool closeRequested() const;
  // In the window system's screen coordinates, from the top-left corner.
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // The primary monitor's area left free of panels and docks.
  Area workArea() const;
  // The window's place (where the platform tells it) and size.
  Area placement() const;
  // Moves (where the platform allows) and sizes the window.
  void Place(const Area& area);
  void Show();
  // Pixels of the drawable area; zero while minimised.
  int framebufferWidth() const;
  int framebufferHeight() const;
  void SwapBuffers();
  // Whether the window system asked for the picture again (uncovered, say) since the last call.
  bool TakeRefreshRequest();

 private:
  explicit Window(GLFWwindow* window);
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnButton(GLFWwindow* window, int button, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnRefresh(GLFWwindow* window);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnScroll(GLFWwindow* window, double x, double y);
  engine::Vec2 ToFramebuffer(double x, double y) const;

  GLFWwindow* window_;
  engine::Input* input_ = nullptr;
  bool pressed_ = false;
  bool refreshAsked_ = false;
  engine::Vec2 cursor_{0, 0};
};

}  // namespace render
