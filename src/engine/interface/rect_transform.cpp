/*
 * Turns anchors, pivot, offset and size delta into a placement on the canvas's plane, and answers
 * size, screen, world and hit-test questions from it. Place climbs to the root of the chain, then
 * settles each level on the way back down, reusing a kept placement while its inputs and its
 * parent's stamp are unchanged. World canvases add a step through the camera: corners are
 * projected to the screen, or a screen point is cast as a ray onto the canvas's plane.
 */
#include "engine/interface/rect_transform.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/node.hpp"
#include "engine/scene_revision.hpp"
#include "engine/screen.hpp"

namespace engine {

namespace {

Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Puts the pivot at 0: a size of 100 by 40 with pivot (0.5, 0) spans (-50, 0) to (50, 40).
Rect AroundPivot(const Vec2& size, const Vec2& pivot) { return {-pivot * size, (Vec2(1, 1) - pivot) * size}; }

// Scales may be negative (a mirrored element), so the corners are sorted again.
Rect MapRect(const Rect& local, const Vec2& origin, const Vec2& scale) {
  Vec2 a = origin + scale * local.min;
  Vec2 b = origin + scale * local.max;
  return {glm::min(a, b), glm::max(a, b)};
}

Rect BoundsOf(const std::array<Vec2, 4>& points) {
  // Starts from a real point, since starting from zero would stretch the bounds to the origin.
  Rect bounds{points[0], points[0]};
  for (const Vec2& p : points) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  return bounds;
}

}  // namespace

bool Rect::Contains(const Vec2& point) const {
  if (max.x <= min.x || max.y <= min.y) return false;
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void RectTransform::Awake() {
  if (!node()->rect_) node()->rect_ = this;
}

void RectTransform::OnDestroy() {
  Node* n = node();
  if (n->rect_ != this) return;
  n->rect_ = n->FirstOtherLive<RectTransform>(this);
}

RectTransform* RectTransform::parentRect() const {
  for (Node* n = node()->parent(); n; n = n->parent())
    if (RectTransform* rect = n->rect_) return rect;
  return nullptr;
}

// A canvas lower in the chain does not count: the result is null when the root rectangle's own
// node has none.
Canvas* RectTransform::canvas() const {
  const RectTransform* root = this;
  while (RectTransform* parent = root->parentRect()) root = parent;
  return root->node()->GetComponent<Canvas>();
}

bool RectTransform::OnWorldCanvas() const {
  Canvas* c = canvas();
  return c && c->renderMode == CanvasRenderMode::WorldSpace;
}

RectTransform::Placement RectTransform::PlaceRoot() const {
  Canvas* c = node()->GetComponent<Canvas>();
  // The origin stays at 0 because the canvas node's transform is applied later, by the readers
  // that need world or screen points.
  if (c && c->renderMode == CanvasRenderMode::WorldSpace) return {{0, 0}, {1, 1}, AroundPivot(sizeDelta, pivot)};
  // A screen canvas, or a rectangle outside any canvas, spans the whole screen.
  float pixelsPerUnit = c ? c->EffectiveScaleFactor() : 1.0f;
  Vec2 screen = ScreenSize();
  // The root's anchors and size delta are ignored here. At 2 pixels per unit on a 1600 by 1200
  // screen, a centred pivot gives origin (800, 600) and a local rectangle from (-400, -300) to
  // (400, 300).
  return {pivot * screen, {pixelsPerUnit, pixelsPerUnit}, AroundPivot(screen / pixelsPerUnit, pivot)};
}

RectTransform::Placement RectTransform::PlaceWithin(const Placement& outer) const {
  Vec2 parentSize = outer.local.size();
  Vec2 anchorFrom = outer.local.min + anchorMin * parentSize;
  Vec2 anchorTo = outer.local.min + anchorMax * parentSize;
  // Along x, in a parent spanning -100 to 100, anchors 0 and 1, pivot 0.5 and offset 10 put the
  // pivot at 10; a size delta of -20 then makes the width 180.
  Vec2 pivotInParent = anchorFrom + (anchorTo - anchorFrom) * pivot + anchoredPosition;
  Vec2 ownScale{node()->localScale().x, node()->localScale().y};
  // The element's own scale is left out of its origin, so the pivot stays put while the element
  // grows or shrinks.
  return {outer.origin + outer.scale * pivotInParent, outer.scale * ownScale,
          AroundPivot(anchorTo - anchorFrom + sizeDelta, pivot)};
}

RectTransform::PlaceInputs RectTransform::CurrentInputs(bool root) const {
  PlaceInputs inputs{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
                     Vec2(node()->localScale().x, node()->localScale().y), Vec2(0, 0), 0.0f, 0.0f};
  if (root) {
    const Canvas* c = node()->GetComponent<Canvas>();
    inputs.worldCanvas = c && c->renderMode == CanvasRenderMode::WorldSpace ? 1.0f : 0.0f;
    // A world canvas leaves the screen fields at zero, so a change of screen size does not make
    // its placement again.
    if (inputs.worldCanvas == 0.0f) {
      inputs.screen = ScreenSize();
      inputs.pixelsPerUnit = c ? c->EffectiveScaleFactor() : 1.0f;
    }
  }
  return inputs;
}

// Only Place asks, at every level of every read: inline there.
inline bool RectTransform::SameOwnInputs() const {
  const PlaceInputs& kept = kept_.inputs;
  const Vec3& scale = node()->localScale();
  return SameBits(kept.anchoredPosition, anchoredPosition) && SameBits(kept.sizeDelta, sizeDelta) &&
         SameBits(kept.anchorMin, anchorMin) && SameBits(kept.anchorMax, anchorMax) && SameBits(kept.pivot, pivot) &&
         SameBits(kept.ownScale, Vec2(scale.x, scale.y));
}

const RectTransform::KeptPlacement& RectTransform::Place() const {
  const RectTransform* parent = parentRect();
  if (!parent) {
    const PlaceInputs inputs = CurrentInputs(true);
    // A nonzero parent stamp marks a placement made as a child; an element that has since become a
    // root must be placed anew even if its fields are the same.
    if (kept_.stamp == 0 || kept_.parentStamp != 0 || !SameBits(kept_.inputs, inputs))
      Keep(PlaceRoot(), inputs, 0);
    return kept_;
  }
  // The parent is settled first: if it is made again it takes a new stamp, which forces this
  // element too, and so on down the chain.
  const KeptPlacement& outer = parent->Place();
  // A kept placement made within this parent's was made as a child, so its root inputs are all zero.
  if (kept_.stamp == 0 || kept_.parentStamp != outer.stamp || !SameOwnInputs())
    Keep(PlaceWithin(outer.placement), CurrentInputs(false), outer.stamp);
  return kept_;
}

void RectTransform::Keep(const Placement& placement, const PlaceInputs& inputs, std::uint64_t parentStamp) const {
  // A scene lives on the thread of its game: the thread's own count keeps its elements' stamps unique.
  thread_local std::uint64_t stamps = 0;
  kept_.placement = placement;
  kept_.inputs = inputs;
  kept_.parentStamp = parentStamp;
  // Counting starts at 1, which keeps 0 free to mean "never placed" in stamp and "no parent" in
  // parentStamp.
  kept_.stamp = ++stamps;
}

Rect RectTransform::OnPlane(const Placement& placement) {
  return MapRect(placement.local, placement.origin, placement.scale);
}

Rect RectTransform::PlaneRect() const { return OnPlane(Place().placement); }

Vec2 RectTransform::size() const { return Place().placement.local.size(); }

Rect RectTransform::ScreenRect() const {
  if (!OnWorldCanvas()) return PlaneRect();
  Camera* camera = canvas()->EventCamera();
  if (!camera) return {};
  Rect plane = PlaneRect();
  Node* canvasNode = canvas()->node();
  // All four corners are needed: once the canvas is turned or seen in perspective, any of them may
  // be the outermost on screen.
  std::array<Vec2, 4> corners{plane.min, plane.max, Vec2(plane.min.x, plane.max.y), Vec2(plane.max.x, plane.min.y)};
  std::array<Vec2, 4> onScreen;
  std::transform(corners.begin(), corners.end(), onScreen.begin(), [&](const Vec2& corner) {
    return Vec2(camera->WorldToScreenPoint(canvasNode->TransformPoint(Vec3(corner, 0))));
  });
  return BoundsOf(onScreen);
}

Vec2 RectTransform::ScreenPosition() const {
  if (!OnWorldCanvas()) return Place().placement.origin;
  Camera* camera = canvas()->EventCamera();
  return camera ? Vec2(camera->WorldToScreenPoint(WorldPosition())) : Vec2(0, 0);
}

Vec3 RectTransform::WorldPosition() const {
  const Placement& placement = Place().placement;
  Canvas* c = canvas();
  if (c && c->renderMode == CanvasRenderMode::WorldSpace) return c->node()->TransformPoint(Vec3(placement.origin, 0));
  Camera* camera = c ? c->EventCamera() : nullptr;
  if (c && c->renderMode == CanvasRenderMode::ScreenSpaceCamera && camera)
    return camera->ScreenToWorldPoint(Vec3(placement.origin, c->planeDistance));
  // Elements outside a canvas and camera canvases without a camera also end here, with their pixel
  // position.
  return Vec3(placement.origin, 0);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
  // Asked for every element under a resting finger every frame: the canvas is looked up once.
  Canvas* c = canvas();
  if (!c || c->renderMode != CanvasRenderMode::WorldSpace) return PlaneRect().Contains(screen);
  Camera* camera = c->EventCamera();
  if (!camera) return false;
  Node* canvasNode = c->node();
  Ray ray = camera->ScreenPointToRay(screen);
  Vec3 normal = canvasNode->forward();
  float along = glm::dot(ray.direction, normal);
  // Seen edge on, the canvas covers no point.
  if (std::abs(along) < 1e-6f) return false;
  // Distance along the ray to the canvas's plane: a gap of 10 along the normal with along = 0.5
  // gives 20. A negative result means the plane lies behind the ray's start.
  float distance = glm::dot(canvasNode->position() - ray.origin, normal) / along;
  if (distance < 0) return false;
  // Back in the canvas node's local units, the ones PlaneRect uses, so a moved, turned or scaled
  // canvas needs no special case.
  Vec3 local = canvasNode->InverseTransformPoint(ray.origin + ray.direction * distance);
  return PlaneRect().Contains(Vec2(local));
}

}  // namespace engine
