#include "engine/interface/interface_raycaster.hpp"

#include <algorithm>
#include <optional>

#include "engine/interface/button.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/graphic.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

struct Hit {
  Graphic* graphic;
  bool overlay;
  int sortingOrder;
};

bool CatchesTouches(const Graphic& graphic) { return graphic.raycastTarget && graphic.isActiveAndEnabled(); }

// Where a node stands in the order its scene is drawn: its root's place among the scene's roots, then
// each child's place among its siblings, down to the node.
void DrawPath(const Scene& scene, const Node* node, std::vector<std::size_t>& path) {
  path.clear();
  for (; node->parent(); node = node->parent()) {
    const auto& siblings = node->parent()->children();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin()));
  }
  const auto& roots = scene.roots();
  path.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
  std::reverse(path.begin(), path.end());
}

std::size_t ComponentIndex(const Graphic* graphic) {
  const auto& components = graphic->node()->components();
  return static_cast<std::size_t>(
      std::find_if(components.begin(), components.end(), [graphic](const auto& c) { return c.get() == graphic; }) -
      components.begin());
}

// Within a canvas order, graphics are drawn as the scene is walked: a node's own before its children's,
// children in order, a node's components in order; later ones are drawn over earlier ones.
bool DrawnLaterInTheScene(const Scene& scene, const Graphic* a, const Graphic* b) {
  if (a->node() == b->node()) return ComponentIndex(a) > ComponentIndex(b);
  thread_local std::vector<std::size_t> pathA;
  thread_local std::vector<std::size_t> pathB;
  DrawPath(scene, a->node(), pathA);
  DrawPath(scene, b->node(), pathB);
  return std::lexicographical_compare(pathB.begin(), pathB.end(), pathA.begin(), pathA.end());
}

bool DrawnAbove(const Scene& scene, const Hit& a, const Hit& b) {
  if (a.overlay != b.overlay) return a.overlay;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return DrawnLaterInTheScene(scene, a.graphic, b.graphic);
}

// Hands each graphic of the scene that catches touches at the point to onHit, in no particular order (the
// order above is total, so the answers do not depend on it). A graphic outside every canvas catches
// nothing. The input phase asks this every frame the pointer is known, and the game whether a panel
// covers the current cell: it reads the scene's list of enabled graphics, not its trees, and not the
// many graphics of hidden panels and pooled objects.
template <typename OnHit>
void ForEachHit(const Scene& scene, const Vec2& screen, OnHit onHit) {
  for (Graphic* graphic : scene.enabledGraphics()) {
    if (!CatchesTouches(*graphic) || graphic->scene() != &scene) continue;
    RectTransform* rect = graphic->rectTransform();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || !canvas->isActiveAndEnabled() || !rect->ContainsScreenPoint(screen)) continue;
    onHit(Hit{graphic, canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay, canvas->sortingOrder});
  }
}

}  // namespace

std::vector<Graphic*> InterfaceRaycaster::RaycastAll(const Scene& scene, const Vec2& screen) {
  std::vector<Hit> hits;
  ForEachHit(scene, screen, [&hits](const Hit& hit) { hits.push_back(hit); });
  std::sort(hits.begin(), hits.end(), [&scene](const Hit& a, const Hit& b) { return DrawnAbove(scene, a, b); });
  std::vector<Graphic*> graphics;
  graphics.reserve(hits.size());
  for (const Hit& hit : hits) graphics.push_back(hit.graphic);
  return graphics;
}

Graphic* InterfaceRaycaster::Topmost(const Scene& scene, const Vec2& screen) {
  std::optional<Hit> top;
  ForEachHit(scene, screen, [&top, &scene](const Hit& hit) {
    if (!top || DrawnAbove(scene, hit, *top)) top = hit;
  });
  return top ? top->graphic : nullptr;
}

Button* InterfaceRaycaster::ButtonAt(const Scene& scene, const Vec2& screen) {
  Graphic* top = Topmost(scene, screen);
  if (!top) return nullptr;
  for (Node* n = top->node(); n; n = n->parent())
    if (auto* button = n->GetComponent<Button>(); button && button->isActiveAndEnabled()) return button;
  return nullptr;
}

}  // namespace engine
