#pragma once
// The rectangle of an interface element, laid out against its parent's rectangle:
//   - the anchors are fractions of the parent's rectangle (equal anchors pin a point, apart they stretch);
//   - the pivot is a fraction of this rectangle, the point that the element is placed and scaled by;
//   - the anchored position is the pivot's offset from the anchor point (the anchors blended by the pivot);
//   - the size delta is what the size adds to the distance between the anchors.
// Units are canvas units: pixels divided by the canvas's scale factor. The node's local scale scales the
// element and everything under it about its pivot; the node's local position and rotation take no part.
// The parent is the nearest ancestor node with a rectangle; the root of the chain should carry the canvas.
#include <cstdint>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace engine {

class Canvas;

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges count as inside; a rectangle without area contains nothing, so a panel scaled to 0 catches nothing.
  bool Contains(const Vec2& point) const;
  // Whether the two share some area (touching edges do not).
  bool Overlaps(const Rect& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
};

class RectTransform : public Component {
 public:
  RectTransform() : Component(ComponentKind::RectTransform) {}
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // A plain field so that tweens can animate it in place.
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  RectTransform* parentRect() const;
  // The canvas on the root of this element's chain of rectangles; none outside a canvas.
  Canvas* canvas() const;

  // Laid-out size in canvas units, before any scaling.
  Vec2 size() const;
  // Rectangle on the screen in pixels. On a world-space canvas, the bounds of the element's corners as its
  // canvas's camera sees them (empty without a camera).
  Rect ScreenRect() const;
  // Pixel position of the pivot.
  Vec2 ScreenPosition() const;
  // Where the element stands in the world: on an overlay canvas its pixel position with z 0, on a camera
  // canvas the point at the plane distance in front of the camera, on a world canvas its point of the
  // canvas's plane.
  Vec3 WorldPosition() const;
  // Whether the element covers a screen point; on a world-space canvas, along its camera's line of sight.
  bool ContainsScreenPoint(const Vec2& screen) const;
  // The element on its canvas's plane: pixels on a screen canvas, the canvas node's local x and y on a
  // world canvas (what the window draws a world canvas's elements by).
  Rect PlaneRect() const;

  // The element on its canvas's plane (pixels for a screen canvas, the canvas node's local x and y for a
  // world canvas): a point p in element units around the pivot lies at origin + scale * p, and the
  // element covers `local` around its pivot.
  struct Placement {
    Vec2 origin;
    Vec2 scale;
    Rect local;
  };
  // For a reader that walks a canvas from the top down and keeps each placement for the children: the
  // element as the root of its chain, or within its parent rectangle's placement. PlaneRect and size()
  // are made of these, with the same products.
  Placement PlaceRoot() const;
  Placement PlaceWithin(const Placement& parent) const;
  static Rect OnPlane(const Placement& placement);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // What the element's placement is made of besides its parent's: compared bit for bit with what the kept
  // placement was made of, since the fields are plain and anything may write them.
  struct PlaceInputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, ownScale;
    // Only for the root of a chain: the screen and the canvas's pixels per unit (a world canvas has none).
    Vec2 screen;
    float pixelsPerUnit;
    float worldCanvas;
  };
  struct KeptPlacement {
    // Taken from one count shared by every element whenever the placement is made again, so a child
    // knows its parent's placement is the one it was made within by the stamp alone.
    std::uint64_t stamp = 0;
    std::uint64_t parentStamp = 0;
    PlaceInputs inputs{};
    Placement placement{};
  };
  // The placement, made again only when this element's inputs or its parent's placement changed: the
  // interface asks for it every frame (the hit test, rows laid out) while it hardly ever changes.
  const KeptPlacement& Place() const;
  PlaceInputs CurrentInputs(bool root) const;
  // Whether the fields and scale read by PlaceWithin are what the kept placement was made of.
  bool SameOwnInputs() const;
  void Keep(const Placement& placement, const PlaceInputs& inputs, std::uint64_t parentStamp) const;
  bool OnWorldCanvas() const;

  mutable KeptPlacement kept_;
};

// The node's first rectangle, known since it was added.
template <>
inline RectTransform* Node::GetComponent<RectTransform>() const {
  return rect_;
}

}  // namespace engine
