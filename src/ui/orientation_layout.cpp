/*
 * Switches the registered rectangles and the canvas's reference size between two layouts. Add
 * records an element's present placement as its tall one, and Update calls Apply only when the
 * orientation differs from the one in force.
 */
#include "ui/orientation_layout.hpp"

#include "engine/interface/canvas.hpp"
#include "engine/node.hpp"
#include "engine/screen.hpp"

namespace tenstack {

namespace {
OrientationLayout::Placement PlacementOf(const engine::RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

void Place(engine::RectTransform& rect, const OrientationLayout::Placement& placement, bool keepPosition) {
  rect.anchorMin = placement.anchorMin;
  rect.anchorMax = placement.anchorMax;
  rect.pivot = placement.pivot;
  if (!keepPosition) rect.anchoredPosition = placement.anchoredPosition;
  rect.sizeDelta = placement.sizeDelta;
}
}  // namespace

void OrientationLayout::Add(engine::RectTransform* rect, const Placement& wide, bool keepPosition) {
  if (rect == nullptr) return;
  entries_.push_back({rect, PlacementOf(*rect), wide, keepPosition});
  // Placed at once, since Update will not touch it until the orientation changes.
  if (wide_ == true) Place(*rect, wide, keepPosition);
}

void OrientationLayout::Update() {
  const bool wide = IsWide(engine::Screen::width(), engine::Screen::height());
  // An empty wide_ differs from both true and false, so the first frame applies a layout.
  if (wide_ != wide) Apply(wide);
}

void OrientationLayout::Apply(bool wide) {
  wide_ = wide;
  if (auto* canvas = node()->GetComponent<engine::Canvas>()) {
    // Saved once, before the first overwrite; a later read could take the wide size for the
    // authored one.
    if (!tallReference_) tallReference_ = canvas->referenceResolution;
    canvas->referenceResolution = wide ? wideReference : *tallReference_;
  }
  for (Entry& entry : entries_) Place(*entry.rect, wide ? entry.wide : entry.tall, entry.keepPosition);
}

}  // namespace tenstack
