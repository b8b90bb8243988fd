#pragma once
// The root of a tree of interface elements: how it is drawn, in which order among canvases, and how canvas
// units map to pixels. A canvas under another canvas's rectangle is laid out and sorted as part of it.
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
  // Drawn over everything, in pixels.
  ScreenSpaceOverlay,
  // Laid out in pixels like an overlay, drawn by the camera at planeDistance in front of it.
  ScreenSpaceCamera,
  // A flat object in the world; its rectangle's size delta is its size in the node's local units.
  WorldSpace,
};

enum class CanvasScaleMode {
  // One canvas unit is scaleFactor pixels.
  ConstantPixelSize,
  // Canvas units follow the screen: referenceResolution fills a screen of that size, and other screens
  // scale by width, by height or between the two (matchWidthOrHeight 0 to 1), on a logarithmic blend.
  ScaleWithScreenSize,
  // Canvas units follow the screen so that the canvas holds referenceResolution whole and grows past it
  // along the screen's longer side: a layout made for the reference fits every screen shape.
  ExpandToScreen,
};

class Canvas : public Component {
 public:
  Canvas() : Component(ComponentKind::Canvas) {}
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Higher orders are drawn over lower ones; overlay canvases over all the others.
  int sortingOrder = 0;
  float planeDistance = 100.0f;
  // The camera of a camera or world canvas; none means the main camera.
  Camera* worldCamera = nullptr;

  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  // Pixels per canvas unit on the current screen; 1 for a world canvas.
  float EffectiveScaleFactor() const;
  Camera* EventCamera() const;
  RectTransform* rectTransform() const;

  ~Canvas() override;
  // Every canvas that exists, in any scene, oldest first: touches reach only the trees that hold one.
  static const std::vector<Canvas*>& All();

 protected:
  // Every canvas is a rectangle, so that its elements have something to lay out against.
  void Awake() override;
  void OnDestroy() override;
};

// The node's first canvas, known since it was added.
template <>
inline Canvas* Node::GetComponent<Canvas>() const {
  return canvas_;
}

}  // namespace engine
