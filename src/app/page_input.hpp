#pragma once
// A web page's pointer input for the engine. The page reports touches (with the browser's identifiers)
// and the mouse in CSS pixels from the canvas's top-left corner; the engine takes fingers in drawing-
// buffer pixels from the bottom-left. Each contact, a touch or the mouse's primary button, takes the
// lowest free finger id, so the first finger down is finger 0, as on a phone, and the mouse alone is
// finger 0 too. A move, lift or cancel of a contact that is not down is ignored.
#include <vector>

#include "engine/input.hpp"
#include "engine/math.hpp"

namespace tenstack::app {

class PageInput {
 public:
  explicit PageInput(engine::Input& input) : input_(input) {}

  // The canvas as laid out (CSS pixels) and its drawing buffer (pixels).
  void SetView(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
  void Touch(long identifier, engine::PointerAction action, double cssX, double cssY);
  void MouseButton(bool down, double cssX, double cssY);
  // Drags finger of the held button, or only moves the pointer.
  void MouseMove(double cssX, double cssY);
  // The wheel, in notches (positive away from the user).
  void Wheel(double notches) { input_.QueueScroll(static_cast<float>(notches)); }
  // The page lost the focus or was hidden: every contact is cancelled where it was, as a phone cancels
  // the touches of an app that goes to the background.
  void CancelAll();
  // The page's back key (Esc): it pauses, or closes the open panel, as in the window.
  void Back() { input_.QueueBack(); }
  int contactsDown() const { return static_cast<int>(contacts_.size()); }

  engine::Vec2 ToPixels(double cssX, double cssY) const;
  // Back to the page: CSS pixels from the top-left corner.
  engine::Vec2 ToPage(engine::Vec2 pixels) const;

 private:
  struct Contact {
    bool mouse;
    long identifier;
    int finger;
    engine::Vec2 position;
  };

  void Apply(bool mouse, long identifier, engine::PointerAction action, double cssX, double cssY);
  Contact* Find(bool mouse, long identifier);
  int FreeFinger() const;

  engine::Input& input_;
  std::vector<Contact> contacts_;
  double cssWidth_ = 1, cssHeight_ = 1;
  int pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace tenstack::app
