#include "engine/interface/graphic.hpp"

#include "engine/interface/rect_transform.hpp"
#include "engine/node.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const { return node()->GetComponent<RectTransform>(); }

}  // namespace engine
