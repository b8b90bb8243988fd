/*
 * Keeps a per-thread list of canvases, each node's shortcut to its first canvas, and the
 * canvas-to-pixel scale that layout reads. Awake fills both list and shortcut; OnDestroy repairs
 * the shortcut, and the destructor clears the list entry.
 */
#include "engine/interface/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"
#include "engine/screen.hpp"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  thread_local std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::Awake() {
  Registry().push_back(this);
  if (!node()->canvas_) node()->canvas_ = this;
  if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void Canvas::OnDestroy() {
  Node* n = node();
  if (n->canvas_ != this) return;
  n->canvas_ = n->FirstOtherLive<Canvas>(this);
}

RectTransform* Canvas::rectTransform() const { return node()->GetComponent<RectTransform>(); }

Camera* Canvas::EventCamera() const { return worldCamera ? worldCamera : Camera::main; }

float Canvas::EffectiveScaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
  // The smaller ratio wins: 1600 by 600 against 800 by 600 gives min(2, 1) = 1, so the canvas is
  // 1600 units wide.
  if (scaleMode == CanvasScaleMode::ExpandToScreen)
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
  float widthLog = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float heightLog = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  // Logarithms let opposite ratios cancel: width ratio 2, height ratio 0.5 and match 0.5 give 2^0
  // = 1.
  return std::exp2(widthLog + (heightLog - widthLog) * mathf::Clamp01(matchWidthOrHeight));
}

}  // namespace engine
