#include "engine/interface/interface_raycaster.hpp"

#include <algorithm>
#include <optional>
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
// of a few thousand disks is then not searched for every touch. The list is kept between calls, so that
// asking every frame allocates nothing.
const std::vector<const Node*>& TreesWithACanvas(const Scene& scene) {
  static std::vector<const Node*> tops;
  tops.clear();
  for (const Canvas* canvas : Canvas::All()) {
    const Node* top = canvas->node();
    if (top->scene() != &scene) continue;
    while (top->parent()) top = top->parent();
    tops.push_back(top);
  }
  return tops;
}

// Hands each graphic under node that catches touches at the point to onHit, in the order the scene's
// graphics are drawn within a tree (a node's own before its children's, children in order). drawIndex
// counts every graphic passed, hit or not, so that indexes compare across trees.
template <typename OnHit>
void VisitHits(const Node& node, const Vec2& screen, std::size_t& drawIndex, OnHit& onHit) {
  if (!node.activeInHierarchy()) return;
  for (const auto& owned : node.components()) {
    if (owned->destroyed()) continue;
    auto* graphic = dynamic_cast<Graphic*>(owned.get());
    if (!graphic) continue;
    ++drawIndex;
    if (!CatchesTouches(*graphic)) continue;
    RectTransform* rect = graphic->rectTransform();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || !canvas->isActiveAndEnabled() || !rect->ContainsScreenPoint(screen)) continue;
    onHit(Hit{graphic, canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay, canvas->sortingOrder, drawIndex});
  }
  for (const Node* child : node.children()) VisitHits(*child, screen, drawIndex, onHit);
}

// The input phase asks this every frame a finger rests on the screen: it walks the trees without
// gathering them into lists.
template <typename OnHit>
void ForEachHit(const Scene& scene, const Vec2& screen, OnHit onHit) {
  const std::vector<const Node*>& trees = TreesWithACanvas(scene);
  std::size_t drawIndex = 0;
  for (const Node* root : scene.roots())
    if (std::find(trees.begin(), trees.end(), root) != trees.end()) VisitHits(*root, screen, drawIndex, onHit);
}

}  // namespace

std::vector<Graphic*> InterfaceRaycaster::RaycastAll(const Scene& scene, const Vec2& screen) {
  std::vector<Hit> hits;
  ForEachHit(scene, screen, [&hits](const Hit& hit) { hits.push_back(hit); });
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.DrawnAbove() > b.DrawnAbove(); });
  std::vector<Graphic*> graphics;
  graphics.reserve(hits.size());
  for (const Hit& hit : hits) graphics.push_back(hit.graphic);
  return graphics;
}

Graphic* InterfaceRaycaster::Topmost(const Scene& scene, const Vec2& screen) {
  std::optional<Hit> top;
  ForEachHit(scene, screen, [&top](const Hit& hit) {
    if (!top || hit.DrawnAbove() > top->DrawnAbove()) top = hit;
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
