#pragma once
// The building blocks of the authored interface: rectangles placed by their anchors, pictures, labels and
// buttons, and the palette they share.
#include <functional>
#include <string>

#include "engine/interface/button.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack {
class EventManager;
}

namespace tenstack::scenes::hud {

// Where a rectangle hangs in its parent: its anchors and its own pivot.
struct Anchors {
  engine::Vec2 min;
  engine::Vec2 max;
  engine::Vec2 pivot;
};

inline constexpr Anchors kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchors kFill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
inline constexpr Anchors kTop{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchors kTopStretch{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchors kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchors kLeft{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}};
inline constexpr Anchors kRight{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}};
inline constexpr Anchors kBottomRight{{1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}};

// The palette.
inline constexpr engine::Color kInk{0.17f, 0.21f, 0.34f, 1.0f};
inline constexpr engine::Color kSoftInk{0.42f, 0.47f, 0.60f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kDim{0.03f, 0.05f, 0.12f, 0.66f};
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr engine::Color kNavy{0.23f, 0.34f, 0.62f, 1.0f};
inline constexpr engine::Color kGreen{0.35f, 0.76f, 0.25f, 1.0f};
inline constexpr engine::Color kRed{0.93f, 0.34f, 0.30f, 1.0f};
inline constexpr engine::Color kSky{0.27f, 0.70f, 0.95f, 1.0f};
inline constexpr engine::Color kPurple{0.55f, 0.0f, 0.87f, 1.0f};
// A rectangle that is there only to catch touches.
inline constexpr engine::Color kInvisible{0.0f, 0.0f, 0.0f, 0.0f};

// Sprites: a rounded panel (any name the art does not know), a plain rectangle (the empty name), icons.
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kPill = "pill";
inline constexpr const char* kButton = "button";
inline constexpr const char* kPlain = "";

// A rectangle under the parent: the anchored position of its pivot and its size delta.
engine::Node* Element(engine::Scene& scene, engine::Node* parent, const char* name, const Anchors& anchors,
                      engine::Vec2 position, engine::Vec2 size);
engine::Node* Hidden(engine::Node* node);
// Decorations let touches through to the board; only what must stop them catches them.
engine::Image* Picture(engine::Node* node, std::string sprite, engine::Color colour, bool catchesTouches = false);
engine::TextLabel* Label(engine::Node* node, std::string text, float fontSize, engine::Color colour = kWhite,
                         engine::TextAlignment alignment = engine::TextAlignment::Center);
// A pressable picture that runs `onClick`.
engine::Button* MakeButton(engine::Scene& scene, engine::Node* parent, const char* name, const Anchors& anchors,
                           engine::Vec2 position, engine::Vec2 size, engine::Color colour, std::function<void()> onClick);
// What a control that raises one of the hub's events runs.
std::function<void()> Raise(void (EventManager::*event)());
// A label filling its parent, inset by `inset` on every side.
engine::TextLabel* Caption(engine::Scene& scene, engine::Node* parent, std::string text, float fontSize,
                           engine::Color colour = kWhite, float inset = 0.0f);
// A whole-screen layer: a dim that stops touches, or an empty container.
engine::Node* Layer(engine::Scene& scene, engine::Node* parent, const char* name);
engine::Node* DimLayer(engine::Scene& scene, engine::Node* parent, const char* name);

}  // namespace tenstack::scenes::hud
