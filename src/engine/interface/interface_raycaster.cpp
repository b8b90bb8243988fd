#include "engine/interface/interface_raycaster.hpp"

#include <algorithm>
#include <tuple>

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
  std::size_t drawIndex;

  auto DrawnAbove() const { return std::tuple(overlay, sortingOrder, drawIndex); }
};

bool CatchesTouches(const Graphic& graphic) { return graphic.raycastTarget && graphic.isActiveAndEnabled(); }

// A graphic outside every canvas catches nothing, so only the trees that hold a canvas are walked: a board
// of a few thousand disks is then not searched for every touch.
bool HoldsACanvas(const Scene& scene, const Node* root) {
  for (const Canvas* canvas : Canvas::All()) {
    const Node* top = canvas->node();
    if (top->scene() != &scene) continue;
    while (top->parent()) top = top->parent();
    if (top == root) return true;
  }
  return false;
}

}  // namespace

std::vector<Graphic*> InterfaceRaycaster::RaycastAll(const Scene& scene, const Vec2& screen) {
  std::vector<Hit> hits;
  std::size_t drawIndex = 0;
  for (Node* root : scene.roots()) {
    if (!HoldsACanvas(scene, root)) continue;
    for (Graphic* graphic : root->GetComponentsInChildren<Graphic>()) {
      ++drawIndex;
      if (!CatchesTouches(*graphic)) continue;
      RectTransform* rect = graphic->rectTransform();
      Canvas* canvas = rect ? rect->canvas() : nullptr;
      if (!canvas || !canvas->isActiveAndEnabled() || !rect->ContainsScreenPoint(screen)) continue;
      hits.push_back({graphic, canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay, canvas->sortingOrder,
                      drawIndex});
    }
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.DrawnAbove() > b.DrawnAbove(); });
  std::vector<Graphic*> graphics;
  graphics.reserve(hits.size());
  for (const Hit& hit : hits) graphics.push_back(hit.graphic);
  return graphics;
}

Graphic* InterfaceRaycaster::Topmost(const Scene& scene, const Vec2& screen) {
  std::vector<Graphic*> hits = RaycastAll(scene, screen);
  return hits.empty() ? nullptr : hits.front();
}

Button* InterfaceRaycaster::ButtonAt(const Scene& scene, const Vec2& screen) {
  Graphic* top = Topmost(scene, screen);
  if (!top) return nullptr;
  for (Node* n = top->node(); n; n = n->parent())
    if (auto* button = n->GetComponent<Button>(); button && button->isActiveAndEnabled()) return button;
  return nullptr;
}

}  // namespace engine
