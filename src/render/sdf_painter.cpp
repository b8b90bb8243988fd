/*
 * Builds shapes as functions from a point to a signed distance and paints them into a bitmap. The
 * combining shapes own the ones they wrap and call them for every point asked. Both fills go
 * through Paint, which measures the distance at each pixel's centre, turns it into coverage and
 * has Blend lay the colour over what is there, so later fills cover earlier ones.
 */
#include "render/sdf_painter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render {

using engine::Vec2;

namespace shapes {

Shape Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape RoundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius) {
  return [=](Vec2 p) {
    // Measures to a box shrunk by the corner radius, then takes that radius off again. With half
    // size (10, 5) and radius 2, the point 10 to the right of the centre gives q = (2, -3) and a
    // distance of 0; the centre gives -5.
    Vec2 q = glm::abs(p - centre) - halfSize + Vec2(cornerRadius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Shape Capsule(Vec2 from, Vec2 to, float radius) {
  return [=](Vec2 p) {
    Vec2 along = to - from;
    // The place along the segment nearest to p, 0 at one end and 1 at the other; the clamp is what
    // makes the ends round.
    float t = glm::clamp(glm::dot(p - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::length(p - from - along * t) - radius;
  };
}

Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points) {
  // The polygon through the alternating tips and notches.
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top and steps by half a tip: 5 points give 10 corners, 36 degrees apart.
    float angle = engine::mathf::Pi * 0.5f + engine::mathf::Pi * static_cast<float>(i) / static_cast<float>(points);
    float radius = i % 2 == 0 ? outerRadius : innerRadius;
    // Bitmaps run top row first, so "up" is towards smaller y.
    corners.push_back(centre + Vec2(std::cos(angle), -std::sin(angle)) * radius);
  }
  return Polygon(std::move(corners));
}

Shape Polygon(std::vector<Vec2> corners) {
  return [corners = std::move(corners)](Vec2 p) {
    float nearest = 1e9f;
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      Vec2 a = corners[j], b = corners[i];
      Vec2 edge = b - a;
      float t = glm::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(p - a - edge * t));
      // Each edge crossed by a ray from p flips the side. A level edge fails the first test, so
      // the division never meets a zero height.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * edge.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
  };
}

Shape Outline(Shape shape, float thickness) {
  return [shape = std::move(shape), half = thickness * 0.5f](Vec2 p) { return std::abs(shape(p)) - half; };
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Subtract(Shape from, Shape cut) {
  // Negating a distance swaps inside and outside, so the maximum keeps what lies in one shape and
  // outside the other.
  return [from = std::move(from), cut = std::move(cut)](Vec2 p) { return std::max(from(p), -cut(p)); };
}

}  // namespace shapes

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Straight-alpha "over" of a colour with coverage onto a pixel.
void Blend(Rgba8& pixel, const engine::Color& colour, float coverage) {
  float srcA = colour.a * coverage;
  if (srcA <= 0.0f) return;
  float dstA = static_cast<float>(pixel.a) / 255.0f;
  float outA = srcA + dstA * (1.0f - srcA);
  auto channel = [&](float src, std::uint8_t dst) {
    // Dividing by outA undoes the alpha weighting. Over an empty pixel the result is the source
    // colour itself, untinted by the pixel's old colour; half-covering white over opaque black
    // gives 0.5.
    return (src * srcA + static_cast<float>(dst) / 255.0f * dstA * (1.0f - srcA)) / outA;
  };
  pixel = {ToByte(channel(colour.r, pixel.r)), ToByte(channel(colour.g, pixel.g)), ToByte(channel(colour.b, pixel.b)),
           ToByte(outA)};
}

}  // namespace

template <typename ColourAt>
void SdfPainter::Paint(const Shape& shape, float softness, ColourAt colourAt) {
  // Keeps the division below away from zero when softness is 0.
  float width = std::max(softness, 1e-3f);
  for (int y = 0; y < target_.height; ++y)
    for (int x = 0; x < target_.width; ++x) {
      float d = shape(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // Coverage is one half on the edge itself. With width 1 it falls from 1 to 0 between
      // distances -0.5 and 0.5, with width 4 between -2 and 2.
      float coverage = glm::clamp(0.5f - d / width, 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(target_.at(x, y), colourAt(y), coverage);
    }
}

void SdfPainter::Fill(const Shape& shape, const engine::Color& colour, float softness) {
  Paint(shape, softness, [&](int) { return colour; });
}

void SdfPainter::FillVertical(const Shape& shape, const engine::Color& top, const engine::Color& bottom,
                              float softness) {
  // The last row gets exactly the bottom colour; a picture one row high gets the top one.
  float rows = static_cast<float>(std::max(target_.height - 1, 1));
  Paint(shape, softness, [&](int y) {
    float t = static_cast<float>(y) / rows;
    return engine::Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
  });
}

}  // namespace render
