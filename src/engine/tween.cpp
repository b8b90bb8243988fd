#include "engine/tween.hpp"

namespace engine {

void TweenManager::Advance(float) {}
void TweenManager::KillAllIn(Scene*) {}

}  // namespace engine
