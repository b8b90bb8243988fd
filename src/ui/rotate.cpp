/*
 * Advances a stored copy of the angles each update instead of rereading the node's.
 */
#include "ui/rotate.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"

namespace tenstack {

void Rotate::Start() { angle = node()->eulerAngles(); }

void Rotate::Update() {
  angle.y += kDegreesPerSecond * engine::Time::deltaTime();
  node()->SetEulerAngles(angle);
}

}  // namespace tenstack
