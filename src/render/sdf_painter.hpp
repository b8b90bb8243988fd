#pragma once
// Paints anti-aliased shapes into a bitmap. A shape is a signed distance in pixels (negative inside), so
// shapes combine by min (union) and max (intersection) and every edge comes out smooth at any size.
#include <functional>
#include <vector>

#include "engine/math.hpp"
#include "render/bitmap.hpp"

namespace render {

using Shape = std::function<float(engine::Vec2)>;

namespace shapes {
Shape Circle(engine::Vec2 centre, float radius);
// A rectangle with rounded corners, by its centre and half extents.
Shape RoundedBox(engine::Vec2 centre, engine::Vec2 halfSize, float cornerRadius);
// A line segment with round ends, `radius` thick on either side.
Shape Capsule(engine::Vec2 from, engine::Vec2 to, float radius);
// A star of `points` tips between an inner and an outer radius, one tip pointing up.
Shape Star(engine::Vec2 centre, float outerRadius, float innerRadius, int points);
// The closed polygon through the corners, in order; it may be concave.
Shape Polygon(std::vector<engine::Vec2> corners);
// The band `thickness` wide around the outline of a shape.
Shape Outline(Shape shape, float thickness);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
}  // namespace shapes

class SdfPainter {
 public:
  explicit SdfPainter(Bitmap& target) : target_(target) {}

  // Lays the colour over the picture where the shape covers it; `softness` pixels of edge blur (1 is a
  // crisp anti-aliased edge, more gives glows and shadows).
  void Fill(const Shape& shape, const engine::Color& colour, float softness = 1.0f);
  // The same, with a colour that runs from `top` to `bottom` across the picture's height.
  void FillVertical(const Shape& shape, const engine::Color& top, const engine::Color& bottom, float softness = 1.0f);

 private:
  template <typename ColourAt>
  void Paint(const Shape& shape, float softness, ColourAt colourAt);

  Bitmap& target_;
};

}  // namespace render
