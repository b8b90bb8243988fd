/*
 * Keeps a per-thread list of graphics, entered at construction and left at destruction, so All()
 * includes disabled ones, and finds a graphic's rectangle through its node.
 */
#include "engine/interface/graphic.hpp"

#include <algorithm>

#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"

namespace engine {

namespace {
std::vector<Graphic*>& Registry() {
  thread_local std::vector<Graphic*> graphics;
  return graphics;
}
}  // namespace

Graphic::Graphic(ComponentKind kind) : Component(kind) { Registry().push_back(this); }

Graphic::~Graphic() { std::erase(Registry(), this); }

const std::vector<Graphic*>& Graphic::All() { return Registry(); }

RectTransform* Graphic::rectTransform() const { return node()->GetComponent<RectTransform>(); }

}  // namespace engine
