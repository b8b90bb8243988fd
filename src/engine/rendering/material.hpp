#pragma once
// How a renderer's surface looks: a tint and a texture named in the content (empty for none).
#include <string>

#include "engine/math.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

struct Material {
  Tracked<Color> color{Color{1, 1, 1, 1}};
  Tracked<std::string> mainTexture;
};

}  // namespace engine
