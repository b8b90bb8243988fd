#pragma once
// How a renderer's surface looks: a tint and a texture named in the content (empty for none).
#include <string>

#include "engine/math.hpp"

namespace engine {

struct Material {
  Color color{1, 1, 1, 1};
  std::string mainTexture;
};

}  // namespace engine
