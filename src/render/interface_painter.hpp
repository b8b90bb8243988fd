#pragma once
// Turns the interface graphics of the scene into quads, in the order they are drawn and hit: screen
// canvases of lower sorting order first, overlays over everything, and within a canvas the hierarchy's
// order (the order InterfaceRaycaster picks in, so what is seen on top is what a touch reaches).
#include <cstdint>
#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "render/draw_list.hpp"
#include "render/text_layout.hpp"

namespace engine {
class Button;
class Camera;
class Canvas;
class Graphic;
class Image;
class TextLabel;
}  // namespace engine

namespace render {

class Font;
class SpriteLibrary;
class QuadWriter;

// A graphic as the scene's reader found it on the way down: its canvas (the one at the root of its chain
// of rectangles, if any), the button on its node, and its rectangle laid out from the top.
struct InterfaceItem {
  enum class Kind : std::uint8_t { Image, Text, Other };
  const engine::Graphic* graphic = nullptr;
  Kind kind = Kind::Other;
  const engine::Canvas* canvas = nullptr;
  const engine::Button* button = nullptr;
  // RectTransform::PlaneRect and size(), which would otherwise lay out the whole chain again.
  engine::Rect plane;
  engine::Vec2 size{0, 0};
};

class InterfacePainter {
 public:
  // How much darker and fainter a control that is not interactable is drawn.
  static constexpr engine::Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr float kTextOutline = 0.3f;

  InterfacePainter(SpriteLibrary& sprites, Font* font) : sprites_(sprites), font_(font) {}

  // `items` in hierarchy order; the camera is the main camera, if any.
  void Paint(const std::vector<InterfaceItem>& items, const engine::Camera* camera, DrawList& list);

 private:
  struct Placement;
  // The drawing order's key; the hierarchy index keeps equal keys in hierarchy order.
  struct Ordered {
    bool overlay;
    int sortingOrder;
    std::uint32_t index;
    bool operator<(const Ordered& other) const;
  };
  void PaintGraphic(const InterfaceItem& item, const engine::Camera* camera, DrawList& list);
  void PaintImage(const engine::Image& image, const engine::Button* button, const Placement& placement,
                  QuadWriter& writer);
  void PaintText(const engine::TextLabel& label, const Placement& placement, QuadWriter& writer);

  SpriteLibrary& sprites_;
  Font* font_;
  // The graphics of the frame being painted, in drawing order, and the text's layout: kept from frame to
  // frame, so that their storage is reused.
  std::vector<Ordered> ordered_;
  TextLayout layout_;
};

}  // namespace render
