/*
 * Turns a cell's disk count into a sprite height; with the default settings ten disks give 3.28,
 * cut to 3.
 */
#include "stacks/shadow_handler.hpp"

#include <algorithm>

namespace tenstack {

void ShadowHandler::ShadowLength(float value) {
  shadowLength = value;
  const float length = initialLenght + initialMultiplier * value;
  const float height = (value == 0.0f || length < 0.0f) ? 0.0f : std::min(length, kMaxHeight);
  if (shadow) shadow->size = {shadow->size.x, height};
}

}  // namespace tenstack
