/*
 * Turns page touches and the mouse button into engine finger events. Touch and MouseButton both go
 * through Apply, which converts the position, looks the contact up in contacts_ and adds, moves or
 * removes it as it queues the event. contacts_ decides which events get through and which finger
 * ids are taken.
 */
#include "app/page_input.hpp"

#include <algorithm>

namespace tenstack::app {

void PageInput::SetView(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
  // A canvas not laid out yet (zero size) keeps the last view, so that positions stay finite.
  if (cssWidth > 0 && cssHeight > 0) cssWidth_ = cssWidth, cssHeight_ = cssHeight;
  // Each pair is kept or replaced as a whole, and both start at 1, so the conversions never divide
  // by zero.
  if (pixelWidth > 0 && pixelHeight > 0) pixelWidth_ = pixelWidth, pixelHeight_ = pixelHeight;
}

engine::Vec2 PageInput::ToPixels(double cssX, double cssY) const {
  const double x = cssX * pixelWidth_ / cssWidth_;
  // The page counts y downwards and the engine upwards. With a 400 by 800 canvas and an 800 by
  // 1600 buffer, (100, 200) becomes (200, 1200), and ToPage turns that back.
  const double y = pixelHeight_ - cssY * pixelHeight_ / cssHeight_;
  return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 PageInput::ToPage(engine::Vec2 pixels) const {
  const double x = pixels.x * cssWidth_ / pixelWidth_;
  const double y = (pixelHeight_ - pixels.y) * cssHeight_ / pixelHeight_;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void PageInput::Touch(long identifier, engine::PointerAction action, double cssX, double cssY) {
  Apply(false, identifier, action, cssX, cssY);
}

void PageInput::MouseButton(bool down, double cssX, double cssY) {
  Apply(true, 0, down ? engine::PointerAction::Down : engine::PointerAction::Up, cssX, cssY);
}

void PageInput::MouseMove(double cssX, double cssY) {
  if (Find(true, 0)) {
    Apply(true, 0, engine::PointerAction::Move, cssX, cssY);
    return;
  }
  const engine::Vec2 at = ToPixels(cssX, cssY);
  input_.QueuePointer(engine::PointerAction::Move, at.x, at.y);
}

void PageInput::CancelAll() {
  for (const Contact& contact : contacts_)
    input_.QueueTouch(contact.finger, engine::PointerAction::Cancel, contact.position.x, contact.position.y);
  contacts_.clear();
}

void PageInput::Apply(bool mouse, long identifier, engine::PointerAction action, double cssX, double cssY) {
  const engine::Vec2 at = ToPixels(cssX, cssY);
  Contact* contact = Find(mouse, identifier);
  if (action == engine::PointerAction::Down) {
    // A second down for a held contact is dropped, so it can't take a second finger.
    if (contact) return;
    contacts_.push_back({mouse, identifier, FreeFinger(), at});
    input_.QueueTouch(contacts_.back().finger, action, at.x, at.y);
    return;
  }
  if (!contact) return;
  contact->position = at;
  input_.QueueTouch(contact->finger, action, at.x, at.y);
  if (action == engine::PointerAction::Move) return;
  // The pointer gives the index to erase; it must not be used after this, as erasing shifts the
  // later contacts.
  contacts_.erase(contacts_.begin() + (contact - contacts_.data()));
}

PageInput::Contact* PageInput::Find(bool mouse, long identifier) {
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& contact) {
    // The mouse matches whatever its identifier, and the flag keeps it apart from a touch with
    // identifier 0.
    return contact.mouse == mouse && (mouse || contact.identifier == identifier);
  });
  return it == contacts_.end() ? nullptr : &*it;
}

// With fingers 0 and 2 held this gives 1. The loop ends because contacts_ is finite.
int PageInput::FreeFinger() const {
  for (int finger = 0;; ++finger) {
    bool taken = std::any_of(contacts_.begin(), contacts_.end(), [finger](const Contact& c) { return c.finger == finger; });
    if (!taken) return finger;
  }
}

}  // namespace tenstack::app
