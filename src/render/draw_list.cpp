#include "render/draw_list.hpp"

namespace render {

void DrawList::Clear() {
  opaqueBatches.clear();
  transparentBatches.clear();
  worldQuads.clear();
  screenQuads.clear();
  quadRuns.clear();
  hasCamera = false;
}

}  // namespace render
