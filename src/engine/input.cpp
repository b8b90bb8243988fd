#include "engine/input.hpp"

namespace engine {

void Input::BeginFrame(Scene*) {}

}  // namespace engine
