/*
 * Makes interface nodes in small steps that the other builders combine. Element creates the node
 * and its rectangle, Picture and Label put something visible on a node, and buttons, captions and
 * layers are put together from these. The helpers return the node or component they made, so calls
 * can be nested.
 */
#include "scenes/hud_widgets.hpp"

#include <utility>

#include "core/event_manager.hpp"
#include "core/feedback.hpp"

namespace tenstack::scenes::hud {

engine::Node* Element(engine::Scene& scene, engine::Node* parent, const char* name, const Anchors& anchors,
                      engine::Vec2 position, engine::Vec2 size) {
  engine::Node* node = scene.CreateNode(name, parent);
  auto* rect = node->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchors.min;
  rect->anchorMax = anchors.max;
  rect->pivot = anchors.pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return node;
}

// Hands back the node it was given, so that it can wrap the call that builds it.
engine::Node* Hidden(engine::Node* node) {
  node->SetActive(false);
  return node;
}

engine::Image* Picture(engine::Node* node, std::string sprite, engine::Color colour, bool catchesTouches) {
  auto* image = node->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = colour;
  image->raycastTarget = catchesTouches;
  return image;
}

engine::TextLabel* Label(engine::Node* node, std::string text, float fontSize, engine::Color colour,
                         engine::TextAlignment alignment) {
  auto* label = node->AddComponent<engine::TextLabel>();
  label->SetText(std::move(text));
  label->fontSize = fontSize;
  label->color = colour;
  label->alignment = alignment;
  // Text over a button must not take the touch meant for the button beneath it.
  label->raycastTarget = false;
  return label;
}

engine::Button* MakeButton(engine::Scene& scene, engine::Node* parent, const char* name, const Anchors& anchors,
                           engine::Vec2 position, engine::Vec2 size, engine::Color colour, std::function<void()> onClick) {
  engine::Node* node = Element(scene, parent, name, anchors, position, size);
  // The picture is what a touch lands on, so here it has to catch touches, unlike a decoration.
  Picture(node, kButton, colour, true);
  auto* button = node->AddComponent<engine::Button>();
  // Every button made here gets the press cue, so the caller's handler need not play it.
  button->onClick.Subscribe([] { feedback::Play(Cue::Button); });
  button->onClick.Subscribe(std::move(onClick));
  return button;
}

// The hub is looked up at each press, not when the control is built. The control can thus be made
// before the hub exists, and a press without a hub raises nothing.
std::function<void()> Raise(void (EventManager::*event)()) {
  return [event] {
    if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) (hub->*event)();
  };
}

engine::TextLabel* Caption(engine::Scene& scene, engine::Node* parent, std::string text, float fontSize,
                           engine::Color colour, float inset) {
  // The inset counts twice because the size delta covers both sides: an inset of 10 gives -20,
  // which the centred pivot splits into 10 at each edge.
  engine::Node* node = Element(scene, parent, "Caption", kFill, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset});
  return Label(node, std::move(text), fontSize, colour);
}

engine::Node* Layer(engine::Scene& scene, engine::Node* parent, const char* name) {
  return Element(scene, parent, name, kFill, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::Node* DimLayer(engine::Scene& scene, engine::Node* parent, const char* name) {
  engine::Node* layer = Layer(scene, parent, name);
  Picture(layer, kPlain, kDim, true);
  return layer;
}

}  // namespace tenstack::scenes::hud
