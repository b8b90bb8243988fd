#pragma once
// Turns the interface graphics of the scene into quads, in the order they are drawn and hit: screen
// canvases of lower sorting order first, overlays over everything, and within a canvas the hierarchy's
// order (the order InterfaceRaycaster picks in, so what is seen on top is what a touch reaches).
#include <vector>

#include "render/draw_list.hpp"
#include "render/text_layout.hpp"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Image;
class TextLabel;
struct Rect;
}  // namespace engine

namespace render {

class Font;
class SpriteLibrary;
class QuadWriter;

class InterfacePainter {
 public:
  // How much darker and fainter a control that is not interactable is drawn.
  static constexpr engine::Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr float kTextOutline = 0.3f;

  InterfacePainter(SpriteLibrary& sprites, Font* font) : sprites_(sprites), font_(font) {}

  // `graphics` in hierarchy order; the camera is the main camera, if any.
  void Paint(const std::vector<const engine::Graphic*>& graphics, const engine::Camera* camera, DrawList& list);

 private:
  struct Placement;
  struct Ordered {
    const engine::Graphic* graphic;
    const engine::Canvas* canvas;
  };
  void PaintGraphic(const engine::Graphic& graphic, const engine::Camera* camera, DrawList& list);
  void PaintImage(const engine::Image& image, const Placement& placement, QuadWriter& writer);
  void PaintText(const engine::TextLabel& label, const Placement& placement, QuadWriter& writer);

  SpriteLibrary& sprites_;
  Font* font_;
  // The graphics of the frame being painted, in drawing order, and the text's layout: kept from frame to
  // frame, so that their storage is reused.
  std::vector<Ordered> ordered_;
  TextLayout layout_;
};

}  // namespace render
