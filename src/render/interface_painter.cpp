/*
 * Sorts the frame's interface graphics into drawing order and writes each as textured quads into
 * the draw list. Paint orders them, PaintGraphic works out where the canvas puts the rectangle,
 * and PaintQuads hands over to the image or text painter, which see only a Placement and so need
 * not know the kind of canvas. Graphics on screen canvases are remembered by their place in the
 * order, and their quads are copied again while key and name stay equal.
 */
#include "render/interface_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/camera.hpp"
#include "engine/interface/button.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/node.hpp"
#include "render/quad_writer.hpp"
#include "render/sprite_library.hpp"
#include "render/text_layout.hpp"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Where a graphic's rectangle lies and how its plane maps into the stream it is drawn in.
struct InterfacePainter::Placement {
  engine::Rect rect;
  // Output units (pixels, or world units on a world canvas) per canvas unit.
  float scale = 1.0f;
  // Takes a point in the plane of `rect` to the position stored in the vertex.
  std::function<Vec3(Vec2)> place;
};

namespace {

Color Tinted(const Color& c, const Color& tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// The depth of a camera canvas's plane in normalised device units.
float PlaneDepth(const engine::Camera& camera, float distance) {
  // The point lies straight ahead of the camera, at positive z. The clamp keeps a plane set nearer
  // than the near plane or beyond the far one from being clipped away.
  engine::Vec4 clip = camera.ProjectionMatrix() * engine::Vec4(0, 0, distance, 1);
  return glm::clamp(clip.z / clip.w, -1.0f, 1.0f);
}

// Texture coordinates at a point of the rectangle, for pictures cut to a part of it.
Vec2 UvAt(const engine::Rect& rect, const AtlasRegion& r, Vec2 p) {
  // The lower bound avoids dividing by zero for a rectangle without width or height. The v
  // coordinate runs the other way from y: the bottom edge (t.y = 0) takes uvMax.y.
  Vec2 t = (p - rect.min) / glm::max(rect.size(), Vec2(1e-6f));
  return {r.uvMin.x + (r.uvMax.x - r.uvMin.x) * t.x, r.uvMax.y + (r.uvMin.y - r.uvMax.y) * t.y};
}

// A rectangle cut in nine: the corners keep their size, the edges and middle stretch.
void AddSliced(QuadWriter& writer, const engine::Rect& rect, const SpriteFrame& frame, float border, const Color& colour,
               const std::function<Vec3(Vec2)>& place) {
  const AtlasRegion& r = frame.region;
  // In a rectangle too small for both borders they shrink to meet in the middle: a border of 20 in
  // a width of 30 becomes 15, and the middle column is empty.
  float b = std::min({border, rect.size().x * 0.5f, rect.size().y * 0.5f});
  // The border in texture coordinates does not shrink with `b`: 12 pixels of a region 48 wide are
  // a quarter of its u range.
  float bu = static_cast<float>(frame.border) / static_cast<float>(std::max(r.width, 1)) * (r.uvMax.x - r.uvMin.x);
  float bv = static_cast<float>(frame.border) / static_cast<float>(std::max(r.height, 1)) * (r.uvMax.y - r.uvMin.y);
  const float xs[4] = {rect.min.x, rect.min.x + b, rect.max.x - b, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - b, rect.max.y};
  const float us[4] = {r.uvMin.x, r.uvMin.x + bu, r.uvMax.x - bu, r.uvMax.x};
  // Rows of the picture run top down, the rectangle's y up.
  const float vs[4] = {r.uvMax.y, r.uvMax.y - bv, r.uvMin.y + bv, r.uvMin.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      writer.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, colour, place);
}

// The part of a rectangle swept clockwise from twelve o'clock through `amount` of a turn.
void AddRadial(QuadWriter& writer, const engine::Rect& rect, const AtlasRegion& region, float amount,
               const Color& colour, const std::function<Vec3(Vec2)>& place) {
  const Vec2 centre = rect.center(), half = rect.size() * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  const float end = amount * 2.0f * engine::mathf::Pi;
  // The angle from twelve o'clock to the top right corner, a quarter of pi for a square. The other
  // corners follow from it by symmetry.
  const float corner = std::atan2(half.x, half.y);
  // At most the start, the four corners and the end.
  std::array<float, 6> angles{0.0f};
  std::size_t count = 1;
  // The corners come in clockwise order, so the angles stay sorted. Half a turn on a square gives
  // 0, pi/4, 3pi/4 and pi, which makes three triangles.
  for (float a : {corner, engine::mathf::Pi - corner, engine::mathf::Pi + corner, 2 * engine::mathf::Pi - corner})
    if (a < end) angles[count++] = a;
  angles[count++] = end;
  auto edgePoint = [&](float a) {
    Vec2 d{std::sin(a), std::cos(a)};
    float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
    return centre + d * t;
  };
  for (std::size_t i = 0; i + 1 < count; ++i) {
    Vec2 a = edgePoint(angles[i]), b = edgePoint(angles[i + 1]);
    // A triangle written as a quad with its last corner doubled. No corner of the rectangle lies
    // inside a piece, so its outer side runs straight along the edge.
    writer.Add({place(centre), place(a), place(b), place(b)},
               {UvAt(rect, region, centre), UvAt(rect, region, a), UvAt(rect, region, b), UvAt(rect, region, b)}, colour);
  }
}

}  // namespace

bool InterfacePainter::Ordered::operator<(const Ordered& other) const {
  // False sorts before true, which puts the overlays last and therefore on top.
  return std::tie(overlay, sortingOrder, index) < std::tie(other.overlay, other.sortingOrder, other.index);
}

void InterfacePainter::Paint(const std::vector<InterfaceItem>& items, const engine::Camera* camera, DrawList& list) {
  ordered_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const engine::Canvas* canvas = items[i].canvas;
    // Graphics without a canvas are dropped here, so PaintGraphic can dereference it.
    if (canvas && canvas->isActiveAndEnabled())
      ordered_.push_back({canvas->renderMode == engine::CanvasRenderMode::ScreenSpaceOverlay, canvas->sortingOrder,
                          static_cast<std::uint32_t>(i)});
  }
  // Unique keys: the same order as a stable sort by canvas, without the buffer a stable sort asks for.
  std::sort(ordered_.begin(), ordered_.end());
  // Grows but never shrinks, and does so before painting, since PaintGraphic holds a reference
  // into it.
  if (painted_.size() < ordered_.size()) painted_.resize(ordered_.size());
  for (std::size_t place = 0; place < ordered_.size(); ++place)
    PaintGraphic(items[ordered_[place].index], place, camera, list);
}

void InterfacePainter::PaintGraphic(const InterfaceItem& item, std::size_t place, const engine::Camera* camera,
                                    DrawList& list) {
  // Must come before KeyOf and NameOf, which treat whatever is not an image as a text label.
  if (item.kind == InterfaceItem::Kind::Other) return;
  const engine::Canvas& canvas = *item.canvas;
  const engine::Camera* eventCamera = canvas.worldCamera ? canvas.worldCamera : camera;
  Placement placement;
  QuadSpace space = QuadSpace::Screen;
  bool depthTest = false;
  float depth = 0.0f;
  // On a screen canvas the screen rectangle is the plane's.
  placement.rect = item.plane;
  if (canvas.renderMode == engine::CanvasRenderMode::WorldSpace) {
    // A world canvas cannot be shown without a camera. A camera canvas without one is still drawn,
    // flat on the screen and without a depth test.
    if (!eventCamera) return;
    const engine::Node* canvasNode = canvas.node();
    placement.place = [canvasNode](Vec2 p) { return canvasNode->TransformPoint(Vec3(p, 0)); };
    space = QuadSpace::World;
    depthTest = true;
  } else {
    if (canvas.renderMode == engine::CanvasRenderMode::ScreenSpaceCamera && eventCamera) {
      depth = PlaneDepth(*eventCamera, canvas.planeDistance);
      depthTest = true;
    }
    placement.place = [depth](Vec2 p) { return Vec3(p, depth); };
  }
  const Vec2 units = item.size;
  // Compares the laid out rectangle with the size in canvas units: 300 pixels for 200 units give
  // 1.5. Height stands in when there is no width, and the canvas's own factor when there is
  // neither.
  placement.scale = units.x > 1e-6f ? placement.rect.size().x / units.x
                    : units.y > 1e-6f ? placement.rect.size().y / units.y
                                      : canvas.EffectiveScaleFactor();
  QuadWriter writer(list, space, depthTest);
  // A world canvas follows its node about the world: its graphics are painted every frame.
  if (space == QuadSpace::World) {
    PaintQuads(item, placement, writer);
    return;
  }
  Painted& painted = painted_[place];
  const PaintKey key = KeyOf(item, placement, depthTest, depth);
  const std::string& name = NameOf(item);
  // Compared exactly, so the slightest change of position, colour or fill paints the graphic
  // again. A graphic that moves to another place in the order is also painted again, as the key
  // holds its pointer.
  if (painted.key == key && painted.name == name) {
    writer.Append(painted.quads.data(), painted.quads.size() / 4);
    return;
  }
  // The stream already holds the quads of earlier graphics; those from this vertex on belong to
  // this one. Four vertices make a quad.
  const std::size_t first = writer.quadCount() * 4;
  PaintQuads(item, placement, writer);
  painted.key = key;
  painted.name = name;
  painted.quads.assign(list.screenQuads.begin() + static_cast<std::ptrdiff_t>(first), list.screenQuads.end());
}

// Fields that do not apply to the kind keep their defaults and so compare equal. Any further
// property that PaintImage or PaintText comes to depend on must be added here, or a change to it
// would leave the old quads on screen.
InterfacePainter::PaintKey InterfacePainter::KeyOf(const InterfaceItem& item, const Placement& placement,
                                                   bool depthTest, float depth) {
  PaintKey key;
  key.graphic = item.graphic;
  key.kind = item.kind;
  key.depthTest = depthTest;
  key.rectMin = placement.rect.min;
  key.rectMax = placement.rect.max;
  key.scale = placement.scale;
  key.depth = depth;
  key.colour = item.graphic->color;
  if (item.kind == InterfaceItem::Kind::Image) {
    const auto& image = static_cast<const engine::Image&>(*item.graphic);
    // The button's state is part of the key because PaintImage tints by it, although the image
    // itself does not change.
    key.dimmed = item.button && !item.button->interactable;
    key.type = image.type;
    key.fillMethod = image.fillMethod;
    key.fillAmount = image.fillAmount();
  } else {
    const auto& label = static_cast<const engine::TextLabel&>(*item.graphic);
    key.fontSize = label.fontSize;
    key.alignment = label.alignment;
  }
  return key;
}

// Returns a reference into the graphic, so comparing costs no copy; PaintGraphic copies the string
// only after painting anew.
const std::string& InterfacePainter::NameOf(const InterfaceItem& item) {
  if (item.kind == InterfaceItem::Kind::Image) return static_cast<const engine::Image&>(*item.graphic).sprite;
  return static_cast<const engine::TextLabel&>(*item.graphic).text();
}

void InterfacePainter::PaintQuads(const InterfaceItem& item, const Placement& placement, QuadWriter& writer) {
  // The casts hold: the reader found the graphic to be of that class.
  switch (item.kind) {
    case InterfaceItem::Kind::Image:
      PaintImage(static_cast<const engine::Image&>(*item.graphic), item.button, placement, writer);
      return;
    case InterfaceItem::Kind::Text:
      PaintText(static_cast<const engine::TextLabel&>(*item.graphic), placement, writer);
      return;
    case InterfaceItem::Kind::Other: return;
  }
}

void InterfacePainter::PaintImage(const engine::Image& image, const engine::Button* button, const Placement& placement,
                                  QuadWriter& writer) {
  Color colour = image.color;
  if (button && !button->interactable)
    colour = Tinted(colour, kDisabledTint);
  const SpriteFrame& frame = sprites_.Get(image.sprite);
  const AtlasRegion& r = frame.region;
  const engine::Rect& rect = placement.rect;
  if (image.type == engine::ImageType::Simple) {
    // The border is in picture pixels and is scaled like the rest of the canvas. Only simple
    // images are sliced; a filled one stretches its whole picture, border included.
    if (frame.border > 0)
      AddSliced(writer, rect, frame, static_cast<float>(frame.border) * placement.scale, colour, placement.place);
    else
      writer.AddRect(rect.min, rect.max, {r.uvMin.x, r.uvMax.y}, {r.uvMax.x, r.uvMin.y}, colour, placement.place);
    return;
  }
  const float amount = image.fillAmount();
  if (amount <= 0.0f) return;
  engine::Rect part = rect;
  switch (image.fillMethod) {
    // The picture is cut off, not squeezed: 0.25 of a rectangle 200 wide keeps the left 50, and
    // UvAt gives that part the first quarter of the u range.
    case engine::FillMethod::Horizontal: part.max.x = rect.min.x + rect.size().x * amount; break;
    case engine::FillMethod::Vertical: part.max.y = rect.min.y + rect.size().y * amount; break;
    case engine::FillMethod::Radial360: AddRadial(writer, rect, r, amount, colour, placement.place); return;
  }
  writer.AddRect(part.min, part.max, UvAt(rect, r, part.min), UvAt(rect, r, part.max), colour, placement.place);
}

void InterfacePainter::PaintText(const engine::TextLabel& label, const Placement& placement, QuadWriter& writer) {
  // Without a font, text is left out while images are still drawn.
  if (!font_ || label.runs().empty()) return;
  TextStyle style;
  // From canvas units to output units: a font size of 24 at scale 1.5 is laid out at 36 per em, in
  // the same units as the rectangle.
  style.em = label.fontSize * placement.scale;
  style.alignment = label.alignment;
  style.colour = label.color;
  writer.AddGlyphs(layout_.Arrange(*font_, label.runs(), style, placement.rect), placement.place, kTextOutline);
}

}  // namespace render
