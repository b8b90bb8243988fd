#pragma once
// Turns the interface graphics of the scene into quads, in the order they are drawn and hit: screen
// canvases of lower sorting order first, overlays over everything, and within a canvas the hierarchy's
// order (the order InterfaceRaycaster picks in, so what is seen on top is what a touch reaches).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/rich_text.hpp"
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
  // Everything a graphic's quads on a screen canvas are made of, but its picture's or its text's name.
  struct PaintKey {
    const engine::Graphic* graphic = nullptr;
    InterfaceItem::Kind kind = InterfaceItem::Kind::Other;
    bool depthTest = false;
    engine::Vec2 rectMin{0, 0};
    engine::Vec2 rectMax{0, 0};
    float scale = 0.0f;
    float depth = 0.0f;
    engine::Color colour{0, 0, 0, 0};
    bool dimmed = false;
    engine::ImageType type = engine::ImageType::Simple;
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
    float fillAmount = 0.0f;
    float fontSize = 0.0f;
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    bool operator==(const PaintKey&) const = default;
  };
  // The quads the graphic at one place of the drawing order was painted as, with what they were made of.
  struct Painted {
    PaintKey key;
    std::string name;
    std::vector<QuadVertex> quads;
  };
  // The drawing order's key; the hierarchy index keeps equal keys in hierarchy order.
  struct Ordered {
    bool overlay;
    int sortingOrder;
    std::uint32_t index;
    bool operator<(const Ordered& other) const;
  };
  void PaintGraphic(const InterfaceItem& item, std::size_t place, const engine::Camera* camera, DrawList& list);
  void PaintQuads(const InterfaceItem& item, const Placement& placement, QuadWriter& writer);
  static PaintKey KeyOf(const InterfaceItem& item, const Placement& placement, bool depthTest, float depth);
  static const std::string& NameOf(const InterfaceItem& item);
  void PaintImage(const engine::Image& image, const engine::Button* button, const Placement& placement,
                  QuadWriter& writer);
  void PaintText(const engine::TextLabel& label, const Placement& placement, QuadWriter& writer);

  SpriteLibrary& sprites_;
  Font* font_;
  // The graphics of the frame being painted, in drawing order, and the text's layout: kept from frame to
  // frame, so that their storage is reused.
  std::vector<Ordered> ordered_;
  TextLayout layout_;
  // By place in the drawing order: a graphic on a screen canvas painted as it was the frame before takes
  // its quads from here instead of laying its picture or text out again.
  std::vector<Painted> painted_;
};

}  // namespace render
