#pragma once
// Something drawn on a canvas in its node's rectangle: an image or a text label. Its colour's alpha fades
// it; a raycast target catches touches, which is what makes the pointer count as over the interface.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
};

}  // namespace engine
