#pragma once
// The current cell as the player sees it on the screen: the rectangle its drawn disks cover, and the area a
// finger may touch it in, a little wider, since a finger is no sharper than a fifth of a cell.
#include <optional>

#include "engine/interface/rect_transform.hpp"

namespace tenstack {

class MultiObjectController;

// Screen pixels from the bottom-left corner; none while the cell shows no disk (or there is no camera).
std::optional<engine::Rect> DrawnOutline(const MultiObjectController& cell);
// The outline grown by a fifth of its width on every side.
engine::Rect TouchArea(const engine::Rect& outline);

}  // namespace tenstack
