#pragma once
// Something drawn on a canvas in its node's rectangle: an image or a text label. Its colour's alpha fades
// it; a raycast target catches touches, which is what makes the pointer count as over the interface.
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

  Graphic() : Graphic(ComponentKind::Graphic) {}
  ~Graphic() override;
  // Every graphic that exists, in any scene, oldest first: a touch is tested against these rather than by
  // walking the interface's trees and asking each component what it is.
  static const std::vector<Graphic*>& All();

 protected:
  explicit Graphic(ComponentKind kind);
};

}  // namespace engine
