/*
 * Packs quads into byte-coloured vertices, appends them to the world or screen stream, and keeps
 * the list of runs in step. Add builds four vertices and passes them to Append, the one place that
 * writes to the stream.
 */
#include "render/quad_writer.hpp"

#include <cmath>

namespace render {

namespace {
// The nearest byte, halves away from zero as std::lround rounds them, without the library call: a
// truncation and an exact remainder.
std::uint8_t Byte(float v) {
  const float scaled = glm::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(scaled >= 0.0f)) return static_cast<std::uint8_t>(std::lround(scaled));  // NaN
  const int whole = static_cast<int>(scaled);
  return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
}  // namespace

QuadWriter::QuadWriter(DrawList& list, QuadSpace space, bool depthTest)
    : list_(list), space_(space), depthTest_(depthTest) {}

std::vector<QuadVertex>& QuadWriter::stream() {
  return space_ == QuadSpace::World ? list_.worldQuads : list_.screenQuads;
}

std::size_t QuadWriter::quadCount() const {
  // Counts the whole stream, including quads that other writers put there.
  return (space_ == QuadSpace::World ? list_.worldQuads : list_.screenQuads).size() / 4;
}

void QuadWriter::Add(const std::array<engine::Vec3, 4>& corners, const std::array<engine::Vec2, 4>& uvs,
                     const engine::Color& colour, QuadStyle style) {
  // Invisible quads are dropped, so the count may not grow; Append makes no such test.
  if (colour.a <= 0.0f) return;
  // The four corners share the colour and the style.
  QuadVertex corner;
  corner.colour[0] = Byte(colour.r), corner.colour[1] = Byte(colour.g), corner.colour[2] = Byte(colour.b),
  corner.colour[3] = Byte(colour.a);
  corner.style[0] = style.glyph ? 255 : 0;
  corner.style[1] = Byte(style.outline);
  QuadVertex four[4] = {corner, corner, corner, corner};
  for (std::size_t i = 0; i < 4; ++i) {
    four[i].position = corners[i];
    four[i].uv = uvs[i];
  }
  Append(four);
}

// `quads` must not point into this same stream, because a vector cannot insert a range of itself.
void QuadWriter::Append(const QuadVertex* quads, std::size_t count) {
  if (count == 0) return;
  std::vector<QuadVertex>& out = stream();
  const std::size_t quad = out.size() / 4;
  out.insert(out.end(), quads, quads + count * 4);
  std::vector<QuadRun>& runs = list_.quadRuns;
  // Only the last run may grow, which keeps the drawing order when spaces or depth modes
  // alternate. The run must also end exactly where the new quads begin.
  if (!runs.empty() && runs.back().space == space_ && runs.back().depthTest == depthTest_ &&
      runs.back().firstQuad + runs.back().quadCount == quad) {
    runs.back().quadCount += count;
    return;
  }
  runs.push_back({space_, depthTest_, quad, count});
}

}  // namespace render
