/*
 * Empties a draw list for the next frame and compares two lists, so that an unchanged picture can
 * be recognised. The comparison takes the camera, size and quad runs by value, and the instances
 * and vertices as raw bytes, which works because those types have no unnamed padding.
 */
#include "render/draw_list.hpp"

#include <cstring>
#include <tuple>

namespace render {

// Background, matrices, camera position and size keep their old values; the runs go together with
// the quads they index.
void DrawList::Clear() {
  opaqueBatches.clear();
  transparentBatches.clear();
  worldQuads.clear();
  screenQuads.clear();
  quadRuns.clear();
  hasCamera = false;
}

namespace {

// Byte for byte: the same bits draw the same, whatever a float comparison would say of them.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Empty lists are settled first, since data() may then be null, which memcmp does not allow even
  // for zero bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Order counts: the same batches in another order are not the same.
bool SameBatches(const std::vector<MeshBatch>& a, const std::vector<MeshBatch>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].meshName != b[i].meshName || a[i].texture != b[i].texture ||
        !SameBytes(a[i].instances, b[i].instances))
      return false;
  return true;
}

}  // namespace

bool DrawList::operator==(const DrawList& other) const {
  return std::tie(background, hasCamera, view, projection, cameraPosition, width, height, quadRuns) ==
             std::tie(other.background, other.hasCamera, other.view, other.projection, other.cameraPosition, other.width,
                      other.height, other.quadRuns) &&
         SameBatches(opaqueBatches, other.opaqueBatches) && SameBatches(transparentBatches, other.transparentBatches) &&
         SameBytes(worldQuads, other.worldQuads) && SameBytes(screenQuads, other.screenQuads);
}

}  // namespace render
