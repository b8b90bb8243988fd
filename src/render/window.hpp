#pragma once
// The game's window: a GLFW window with an OpenGL ES 3.0 context, portrait like a phone unless told
// otherwise. The mouse is the first finger: pressing, dragging and releasing the primary button becomes
// touch 0 of the engine's input (and so its pointer); moving without a press moves the pointer only.
// Positions are framebuffer pixels from the lower-left corner, as the engine expects.
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "engine/result.hpp"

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
    std::string title = "Tenstack";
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
  engine::Vec2 ToFramebuffer(double x, double y) const;

  GLFWwindow* window_;
  engine::Input* input_ = nullptr;
  bool pressed_ = false;
  bool refreshAsked_ = false;
  engine::Vec2 cursor_{0, 0};
};

}  // namespace render
