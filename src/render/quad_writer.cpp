#include "render/quad_writer.hpp"

#include <cmath>

namespace render {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

QuadWriter::QuadWriter(DrawList& list, QuadSpace space, bool depthTest)
    : list_(list), space_(space), depthTest_(depthTest) {}

std::vector<QuadVertex>& QuadWriter::stream() {
  return space_ == QuadSpace::World ? list_.worldQuads : list_.screenQuads;
}

std::size_t QuadWriter::quadCount() const {
  return (space_ == QuadSpace::World ? list_.worldQuads : list_.screenQuads).size() / 4;
}

void QuadWriter::Add(const std::array<engine::Vec3, 4>& corners, const std::array<engine::Vec2, 4>& uvs,
                     const engine::Color& colour, QuadStyle style) {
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

void QuadWriter::Append(const QuadVertex* four) {
  std::vector<QuadVertex>& out = stream();
  const std::size_t quad = out.size() / 4;
  out.insert(out.end(), four, four + 4);
  std::vector<QuadRun>& runs = list_.quadRuns;
  if (!runs.empty() && runs.back().space == space_ && runs.back().depthTest == depthTest_ &&
      runs.back().firstQuad + runs.back().quadCount == quad) {
    ++runs.back().quadCount;
    return;
  }
  runs.push_back({space_, depthTest_, quad, 1});
}

}  // namespace render
