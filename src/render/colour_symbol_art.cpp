/*
 * Draws the symbols and the gear from distance functions, which give for each point how far it
 * lies from a shape's edge, negative inside. Simple shapes are joined or cut into one Shape, and
 * SdfPainter fills it into a blank square picture. ColourSymbolIndex turns a sprite name into the
 * index that ColourSymbol draws. All measures are shares of the sprite size, so the pictures scale
 * with it.
 */
#include "render/colour_symbol_art.hpp"

#include <cmath>
#include <vector>

#include "render/sdf_painter.hpp"

namespace render {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kSize = static_cast<float>(ProceduralArt::kSpriteSize);
const Vec2 kCentre{kSize * 0.5f, kSize * 0.5f};
// The shapes fill this much of the picture's half width; the rim is outside them.
constexpr float kReach = kSize * 0.36f;
// A shape that reaches kReach ends, rim included, at 0.36 + 0.07 = 0.43 of the size from the
// centre, inside the picture's half of 0.5.
constexpr float kRim = kSize * 0.07f;
constexpr Color kFill{1, 1, 1, 1};
constexpr Color kRimColour{0.10f, 0.12f, 0.20f, 0.9f};

// Taking a constant off the distance moves the edge outwards by that much all round.
Shape Grown(Shape shape, float by) {
  return [shape = std::move(shape), by](Vec2 p) { return shape(p) - by; };
}

// Picture y runs downwards.
Shape Heart() {
  // The lobes end 1.8 * 0.52 = 0.936 of kReach to each side, close to the triangle's upper corners
  // at 0.93, so the outline runs from round to straight without a marked step.
  const float r = kReach * 0.52f;
  Shape lobes = shapes::Union(shapes::Circle(kCentre + Vec2(-r * 0.8f, -r * 0.45f), r),
                              shapes::Circle(kCentre + Vec2(r * 0.8f, -r * 0.45f), r));
  return shapes::Union(lobes, shapes::Polygon({kCentre + Vec2(-kReach * 0.93f, -r * 0.1f),
                                               kCentre + Vec2(kReach * 0.93f, -r * 0.1f),
                                               kCentre + Vec2(0.0f, kReach * 0.98f)}));
}

Shape Drop() {
  // The triangle's lower corners lie at 0.86 and 0.5 of the radius from the bulb's centre, about
  // 0.995 of it away: just inside the circle, so they do not stick out.
  const float r = kReach * 0.62f;
  const Vec2 bulb = kCentre + Vec2(0.0f, kReach * 0.36f);
  return shapes::Union(shapes::Circle(bulb, r), shapes::Polygon({bulb + Vec2(-r * 0.86f, -r * 0.5f),
                                                                 bulb + Vec2(r * 0.86f, -r * 0.5f),
                                                                 kCentre + Vec2(0.0f, -kReach)}));
}

Shape Triangle() {
  return shapes::Polygon({kCentre + Vec2(0.0f, -kReach), kCentre + Vec2(kReach, kReach * 0.8f),
                          kCentre + Vec2(-kReach, kReach * 0.8f)});
}

Shape Diamond() {
  return shapes::Polygon({kCentre + Vec2(0.0f, -kReach), kCentre + Vec2(kReach * 0.78f, 0.0f),
                          kCentre + Vec2(0.0f, kReach), kCentre + Vec2(-kReach * 0.78f, 0.0f)});
}

Shape Cross() {
  const float arm = kReach * 0.3f;
  return shapes::Union(shapes::RoundedBox(kCentre, Vec2(kReach, arm), arm * 0.3f),
                       shapes::RoundedBox(kCentre, Vec2(arm, kReach), arm * 0.3f));
}

Shape Moon() {
  // The circle cut away is shifted right and up far enough to break through the edge (0.58 + 0.78
  // is more than 1), which leaves a crescent open to the upper right.
  return shapes::Subtract(shapes::Circle(kCentre, kReach),
                          shapes::Circle(kCentre + Vec2(kReach * 0.5f, -kReach * 0.3f), kReach * 0.78f));
}

// In the order of the disk colours: Red, Blue, Green, Cyan, Yellow, Pink, Purple, Orange, LightGreen,
// DarkBlue. The colours that look alike to some eyes (the blues and cyan; red, pink and orange; the two
// greens) get shapes that differ most: outline against filled, round against pointed.
Shape SymbolShape(int index) {
  // Index 9 and any index outside 0 to 9 give the dot.
  switch (index) {
    case 0: return Heart();
    case 1: return shapes::RoundedBox(kCentre, Vec2(kReach * 0.82f), kReach * 0.12f);  // square
    case 2: return Triangle();
    case 3: return Drop();
    case 4: return shapes::Star(kCentre + Vec2(0.0f, kReach * 0.08f), kReach * 1.05f, kReach * 0.45f, 5);
    case 5: return shapes::Outline(shapes::Circle(kCentre, kReach * 0.72f), kReach * 0.2f);  // ring
    case 6: return Moon();
    case 7: return Diamond();
    case 8: return Cross();
    default: return shapes::Circle(kCentre, kReach * 0.8f);  // dot
  }
}

// White even where fully transparent: with straight alpha, filtering mixes the colours of
// neighbouring pixels too, and black would show as a dark fringe.
Bitmap Blank() { return Bitmap(ProceduralArt::kSpriteSize, ProceduralArt::kSpriteSize, {255, 255, 255, 0}); }

}  // namespace

std::optional<int> ColourSymbolIndex(std::string_view name) {
  // Exactly one character may follow the prefix, so "colour_symbol_7" gives 7 and
  // "colour_symbol_10" gives none.
  if (!name.starts_with(kColourSymbolPrefix) || name.size() != kColourSymbolPrefix.size() + 1) return std::nullopt;
  const char digit = name.back();
  if (digit < '0' || digit > '9') return std::nullopt;
  return digit - '0';
}

SpriteArt ColourSymbol(int index) {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  const Shape shape = SymbolShape(index);
  // The rim is the same shape grown and painted first; the white fill then covers all but its
  // outer band.
  painter.Fill(Grown(shape, kRim), kRimColour, 1.5f);
  painter.Fill(shape, kFill, 1.2f);
  return {std::move(bitmap), 0};
}

SpriteArt SettingsGear() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  constexpr int kTeeth = 8;
  Shape gear = shapes::Circle(kCentre, kSize * 0.3f);
  for (int t = 0; t < kTeeth; ++t) {
    const float angle = 2.0f * engine::mathf::Pi * static_cast<float>(t) / kTeeth;
    const Vec2 along{std::cos(angle), std::sin(angle)};
    // Each tooth starts at 0.22, inside the disc of 0.3, so it joins without a gap, and ends at
    // 0.38 plus its radius of 0.06, still within the picture.
    gear = shapes::Union(gear, shapes::Capsule(kCentre + along * (kSize * 0.22f), kCentre + along * (kSize * 0.38f),
                                               kSize * 0.06f));
  }
  painter.Fill(shapes::Subtract(gear, shapes::Circle(kCentre, kSize * 0.13f)), kFill, 1.2f);
  return {std::move(bitmap), 0};
}

}  // namespace render
