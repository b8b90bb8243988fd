/*
 * Paints sprites and surface textures from code, choosing the picture by words found in its name.
 * Sprite tests the words in a fixed order and calls one painter, which starts from a blank square
 * and lays signed-distance shapes over each other from back to front. SurfaceTexture instead picks
 * a brightness function of (u, v), which ShadeSurface samples at every pixel into opaque grey. The
 * painters here keep nothing between calls and the noise is hashed from coordinates, so they give
 * the same pixels each time.
 */
#include "render/procedural_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/colour_symbol_art.hpp"
#include "render/sdf_painter.hpp"

namespace render {

using engine::Color;
using engine::Vec2;

namespace {

// Lengths written with this scale with the picture; bare ones such as 4 or 1.5 are pixels and do
// not. y grows downward, so a negative offset moves a shape up.
constexpr float kSize = static_cast<float>(ProceduralArt::kSpriteSize);
const Vec2 kCentre{kSize * 0.5f, kSize * 0.5f};
constexpr Color kWhite{1, 1, 1, 1};

// Matches the word anywhere in the name, with case: "restart" contains "star", which is why the
// order of the tests in Sprite matters.
bool Has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// Alpha is left alone, so a darker shade stays as opaque as its source. Nothing is clamped: a k
// above 1 can push a channel past 1.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// t = 0 gives a and t = 1 gives b, alpha included. Opaque red mixed a quarter of the way to white
// becomes {1, 0.25, 0.25, 1}.
Color Mixed(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clear white rather than clear black, so that filtering at a shape's edge does not pull in a dark
// fringe from the empty pixels.
Bitmap Blank() { return Bitmap(ProceduralArt::kSpriteSize, ProceduralArt::kSpriteSize, {255, 255, 255, 0}); }

// A soft blob that fades from its middle; stretched, it makes the long shadow of a stack.
SpriteArt Shadow() {
  Bitmap bitmap = Blank();
  // The last argument sets how soft the edge is: about 1.5 pixels for the crisp shapes below,
  // nearly a third of the picture here.
  SdfPainter(bitmap).Fill(shapes::RoundedBox(kCentre, Vec2(kSize * 0.3f), kSize * 0.25f), kWhite, kSize * 0.3f);
  return {std::move(bitmap), 0};
}

SpriteArt Glow() {
  Bitmap bitmap(ProceduralArt::kSpriteSize, ProceduralArt::kSpriteSize, {255, 255, 255, 0});
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      // Distance from the middle, 1 at the centre of each side and about 1.4 in the corners.
      float r = glm::length(Vec2(x + 0.5f, y + 0.5f) - kCentre) / (kSize * 0.5f);
      // The clamp has to come before the square, or the corners, where 1 - r is negative, would
      // light up again. Halfway out, r = 0.5 gives 0.25, an alpha of 64.
      float a = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
      bitmap.at(x, y).a = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  return {std::move(bitmap), 0};
}

SpriteArt Ring() {
  Bitmap bitmap = Blank();
  SdfPainter(bitmap).Fill(shapes::Outline(shapes::Circle(kCentre, kSize * 0.38f), kSize * 0.08f), kWhite, 3.0f);
  return {std::move(bitmap), 0};
}

// inner is a share of the outer radius, not a length: 0.5 puts the notches half as far out as the
// points, and a smaller value makes the arms thinner.
SpriteArt StarShape(float inner) {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.FillVertical(shapes::Star(kCentre + Vec2(0, 4), kSize * 0.47f, kSize * 0.47f * inner, 5), kWhite,
                       {0.85f, 0.85f, 0.85f, 1}, 1.5f);
  return {std::move(bitmap), 0};
}

// A star as a prize: a darker rim, a lit body and a glint, in gold once earned and in slate before.
SpriteArt PrizeStar(bool earned) {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  const Vec2 centre = kCentre + Vec2(0, 4);
  const float outer = kSize * 0.46f;
  const Color rim = earned ? Color{0.86f, 0.50f, 0.08f, 1} : Color{0.26f, 0.33f, 0.50f, 1};
  const Color top = earned ? Color{1.0f, 0.93f, 0.45f, 1} : Color{0.52f, 0.61f, 0.80f, 1};
  const Color bottom = earned ? Color{0.98f, 0.70f, 0.14f, 1} : Color{0.38f, 0.46f, 0.66f, 1};
  painter.Fill(shapes::Star(centre + Vec2(0, 4), outer, outer * 0.5f, 5), {0, 0, 0, 0.25f}, 5.0f);
  painter.Fill(shapes::Star(centre, outer, outer * 0.5f, 5), rim, 1.5f);
  // Both radii shrink by the same factor of 0.8, so the body keeps the proportions of the star
  // beneath, which shows around it as the rim.
  painter.FillVertical(shapes::Star(centre + Vec2(0, 1), outer * 0.8f, outer * 0.4f, 5), top, bottom, 1.5f);
  painter.Fill(shapes::Capsule(centre + Vec2(-kSize * 0.12f, -kSize * 0.08f), centre + Vec2(-kSize * 0.04f, -kSize * 0.15f),
                               kSize * 0.03f),
               {1, 1, 1, earned ? 0.7f : 0.35f}, 2.0f);
  return {std::move(bitmap), 0};
}

// A gold coin with a star stamped in its middle.
SpriteArt Coin() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Circle(kCentre + Vec2(0, 4), kSize * 0.44f), {0, 0, 0, 0.25f}, 6.0f);
  painter.Fill(shapes::Circle(kCentre, kSize * 0.44f), {0.84f, 0.52f, 0.10f, 1});
  // Covers the darker disc except for a band at its edge, 0.44 - 0.37 = 0.07 of the size wide.
  painter.FillVertical(shapes::Circle(kCentre, kSize * 0.37f), {1.0f, 0.90f, 0.40f, 1}, {0.97f, 0.70f, 0.16f, 1});
  painter.Fill(shapes::Outline(shapes::Circle(kCentre, kSize * 0.29f), kSize * 0.03f), {0.88f, 0.58f, 0.12f, 1}, 1.5f);
  painter.Fill(shapes::Star(kCentre + Vec2(0, 2), kSize * 0.17f, kSize * 0.08f, 5), {1.0f, 0.97f, 0.72f, 1}, 1.5f);
  painter.Fill(shapes::Capsule(kCentre + Vec2(-kSize * 0.22f, -kSize * 0.12f), kCentre + Vec2(-kSize * 0.1f, -kSize * 0.27f),
                               kSize * 0.035f),
               {1, 1, 1, 0.6f}, 2.0f);
  return {std::move(bitmap), 0};
}

// A pointing hand, index finger up, with a dark outline and a cuff.
SpriteArt Hand() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  // Takes fractions of the picture from its top left corner, so the finger that ends at (0.43,
  // 0.16) points up.
  auto at = [](float x, float y) { return Vec2(kSize * x, kSize * y); };
  Shape hand = shapes::RoundedBox(at(0.55f, 0.66f), at(0.19f, 0.16f), kSize * 0.1f);
  hand = shapes::Union(hand, shapes::Capsule(at(0.43f, 0.60f), at(0.43f, 0.16f), kSize * 0.07f));
  for (float x : {0.55f, 0.65f, 0.74f}) hand = shapes::Union(hand, shapes::Capsule(at(x, 0.50f), at(x, 0.58f), kSize * 0.06f));
  hand = shapes::Union(hand, shapes::Capsule(at(0.37f, 0.74f), at(0.27f, 0.58f), kSize * 0.055f));
  const Shape cuff = shapes::RoundedBox(at(0.56f, 0.88f), at(0.17f, 0.06f), kSize * 0.03f);
  // Subtracting from a signed distance moves the outline outward by that many pixels: a point 2
  // pixels outside has distance 2, and 2 - 3 = -1 puts it inside. The shape is captured by value
  // because the returned one is called after the parameter is gone.
  auto grown = [](Shape shape, float by) { return Shape([shape, by](Vec2 p) { return shape(p) - by; }); };
  painter.Fill(grown(shapes::Union(hand, cuff), 4.0f), {0, 0, 0, 0.25f}, 6.0f);
  // Has to be painted before the hand and the cuff, which then cover all of it but a dark border
  // of 3 pixels.
  painter.Fill(grown(shapes::Union(hand, cuff), 3.0f), {0.20f, 0.18f, 0.22f, 1}, 1.5f);
  painter.FillVertical(hand, {1.0f, 0.98f, 0.95f, 1}, {0.93f, 0.88f, 0.84f, 1}, 1.5f);
  painter.FillVertical(cuff, {0.36f, 0.62f, 0.96f, 1}, {0.22f, 0.45f, 0.84f, 1}, 1.5f);
  return {std::move(bitmap), 0};
}

// A circular arrow, for a control that starts something again.
SpriteArt Retry() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  const float radius = kSize * 0.28f, thick = kSize * 0.11f;
  // The ring, open at the upper right where the arrow head sits.
  Shape gap = shapes::Polygon({kCentre, kCentre + Vec2(kSize * 0.6f, -kSize * 0.05f), kCentre + Vec2(kSize * 0.25f, -kSize * 0.6f)});
  // The wedge is cut out before the head joins; cut afterwards, it would also take away the head's
  // upper edge.
  Shape ring = shapes::Subtract(shapes::Outline(shapes::Circle(kCentre, radius), thick), gap);
  const Vec2 tip = kCentre + Vec2(radius * 0.95f, -radius * 0.05f);
  Shape head = shapes::Polygon({tip + Vec2(-kSize * 0.15f, -kSize * 0.02f), tip + Vec2(kSize * 0.15f, -kSize * 0.02f),
                                        tip + Vec2(0.0f, kSize * 0.16f)});
  // Joined into one shape so that the translucent shadow is laid down once. Painted part by part,
  // it would be darker where the parts overlap and would fall on the ring.
  Shape arrow = shapes::Union(ring, head);
  painter.Fill(arrow, {0, 0, 0, 0.3f}, 5.0f);
  painter.Fill(arrow, kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

// An arrow that turns back on itself to the left, for taking a throw back.
SpriteArt Undo() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  const float radius = kSize * 0.2f, thick = kSize * 0.1f;
  const Vec2 bend = kCentre + Vec2(kSize * 0.06f, kSize * 0.04f);
  // The right half of a ring, and the arrow's shaft along its top to the head on the left.
  Shape leftOfBend = shapes::Polygon({bend + Vec2(0.0f, -kSize), bend + Vec2(-kSize, -kSize), bend + Vec2(-kSize, kSize),
                                      bend + Vec2(0.0f, kSize)});
  // The rectangle reaches a full picture size up, down and left of the bend, so it removes the
  // whole left half of the ring and leaves a turn open to the left.
  Shape turn = shapes::Subtract(shapes::Outline(shapes::Circle(bend, radius), thick), leftOfBend);
  const Vec2 top = bend - Vec2(0.0f, radius), bottom = bend + Vec2(0.0f, radius);
  // The bend lies at 0.56 of the width, so the tip comes to 0.56 - 0.34 = 0.22. The upper shaft
  // stops 0.1 short of it, inside the head, which is 0.16 long, so no gap shows between them.
  const Vec2 tip = top - Vec2(kSize * 0.34f, 0.0f);
  Shape shafts = shapes::Union(shapes::Capsule(top, tip + Vec2(kSize * 0.1f, 0.0f), thick * 0.5f),
                               shapes::Capsule(bottom, bottom - Vec2(kSize * 0.16f, 0.0f), thick * 0.5f));
  Shape head = shapes::Polygon({tip, tip + Vec2(kSize * 0.16f, -kSize * 0.15f), tip + Vec2(kSize * 0.16f, kSize * 0.15f)});
  Shape arrow = shapes::Union(shapes::Union(turn, shafts), head);
  painter.Fill(arrow, {0, 0, 0, 0.3f}, 5.0f);
  painter.Fill(arrow, kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

// A light bulb, for a tip.
SpriteArt Bulb() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  auto at = [](float x, float y) { return Vec2(kSize * x, kSize * y); };
  Shape glass = shapes::Union(shapes::Circle(at(0.5f, 0.40f), kSize * 0.27f),
                                      shapes::RoundedBox(at(0.5f, 0.62f), at(0.13f, 0.08f), kSize * 0.04f));
  Shape base = shapes::RoundedBox(at(0.5f, 0.76f), at(0.13f, 0.07f), kSize * 0.04f);
  Shape tipOfBase = shapes::RoundedBox(at(0.5f, 0.86f), at(0.07f, 0.04f), kSize * 0.03f);
  // Used for the shadow alone; the parts are painted separately afterwards because each has its
  // own colours.
  Shape whole = shapes::Union(shapes::Union(glass, base), tipOfBase);
  painter.Fill(whole, {0, 0, 0, 0.3f}, 6.0f);
  painter.FillVertical(glass, {1.0f, 0.97f, 0.62f, 1}, {0.99f, 0.80f, 0.18f, 1}, 1.5f);
  painter.FillVertical(base, {0.80f, 0.83f, 0.88f, 1}, {0.55f, 0.58f, 0.65f, 1}, 1.5f);
  painter.Fill(tipOfBase, {0.35f, 0.37f, 0.43f, 1}, 1.5f);
  painter.Fill(shapes::Outline(shapes::Circle(at(0.5f, 0.40f), kSize * 0.17f), kSize * 0.025f), {1.0f, 1.0f, 1.0f, 0.45f}, 2.0f);
  painter.Fill(shapes::Capsule(at(0.36f, 0.30f), at(0.42f, 0.22f), kSize * 0.03f), {1, 1, 1, 0.8f}, 2.0f);
  return {std::move(bitmap), 0};
}

SpriteArt Plus() {
  Bitmap bitmap = Blank();
  // The round ends add the thickness to the arm: 0.36 + 0.12 = 0.48 of the size from the centre,
  // just inside the picture's edge at 0.5.
  float arm = kSize * 0.36f, thick = kSize * 0.12f;
  SdfPainter(bitmap).Fill(shapes::Union(shapes::Capsule(kCentre - Vec2(arm, 0), kCentre + Vec2(arm, 0), thick),
                                        shapes::Capsule(kCentre - Vec2(0, arm), kCentre + Vec2(0, arm), thick)),
                          kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

// A glassy bubble: a faint body, a bright rim and a highlight at the upper left.
SpriteArt Bubble() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Circle(kCentre, kSize * 0.44f), {1, 1, 1, 0.45f}, 2.0f);
  painter.Fill(shapes::Outline(shapes::Circle(kCentre, kSize * 0.42f), kSize * 0.05f), kWhite, 2.0f);
  painter.Fill(shapes::Circle(kCentre + Vec2(-kSize * 0.15f, -kSize * 0.15f), kSize * 0.09f), kWhite, 3.0f);
  return {std::move(bitmap), 0};
}

// A stop on the level map: a disc with a darker rim and a lighter top, tinted by the image's colour.
SpriteArt MapStop() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Circle(kCentre, kSize * 0.47f), {0.72f, 0.72f, 0.74f, 1}, 1.5f);
  // Smaller than the rim by 0.06 and raised by 0.02, so the rim shows 0.04 wide at the top and
  // 0.08 at the bottom, which makes the disc look thick.
  painter.FillVertical(shapes::Circle(kCentre - Vec2(0, kSize * 0.02f), kSize * 0.41f), kWhite, {0.88f, 0.88f, 0.9f, 1},
                       1.5f);
  return {std::move(bitmap), 0};
}

// A padlock: a ring for the shackle above a rounded body.
SpriteArt Lock() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Outline(shapes::Circle(kCentre - Vec2(0, kSize * 0.12f), kSize * 0.2f), kSize * 0.06f), kWhite,
               1.5f);
  // The body begins 0.08 above the centre while the shackle's ring reaches at least 0.08 below it,
  // so the ring's lower part vanishes into the body, white on white, and an arch remains.
  painter.Fill(shapes::RoundedBox(kCentre + Vec2(0, kSize * 0.14f), Vec2(kSize * 0.3f, kSize * 0.22f), kSize * 0.06f),
               kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

SpriteArt SoftDot() {
  Bitmap bitmap = Blank();
  // Radius and softness add up to 0.48 of the size, so the fade ends before the picture's edge and
  // is not cut off square.
  SdfPainter(bitmap).Fill(shapes::Circle(kCentre, kSize * 0.36f), kWhite, kSize * 0.12f);
  return {std::move(bitmap), 0};
}

SpriteArt Flake() {
  Bitmap bitmap = Blank();
  SdfPainter(bitmap).Fill(shapes::Star(kCentre, kSize * 0.48f, kSize * 0.14f, 4), kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

// A green badge with a white tick, as a finished goal shows it.
SpriteArt Check() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Circle(kCentre + Vec2(0, 3), kSize * 0.45f), {0, 0, 0, 0.25f}, 6.0f);
  painter.FillVertical(shapes::Circle(kCentre, kSize * 0.44f), {0.42f, 0.86f, 0.40f, 1}, {0.20f, 0.66f, 0.27f, 1});
  // The two strokes share the point b, and their round ends close the corner there.
  Vec2 a = kCentre + Vec2(-kSize * 0.2f, 0.0f), b = kCentre + Vec2(-kSize * 0.05f, kSize * 0.15f),
       c = kCentre + Vec2(kSize * 0.22f, -kSize * 0.16f);
  float thick = kSize * 0.06f;
  painter.Fill(shapes::Union(shapes::Capsule(a, b, thick), shapes::Capsule(b, c, thick)), kWhite, 1.5f);
  return {std::move(bitmap), 0};
}

// The icon of a disk colour seen from above: a lit body, a darker rim and a soft highlight.
SpriteArt DiskIcon(const Color& colour) {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  painter.Fill(shapes::Circle(kCentre + Vec2(0, 4), kSize * 0.44f), {0, 0, 0, 0.22f}, 6.0f);
  painter.Fill(shapes::Circle(kCentre, kSize * 0.44f), Scaled(colour, 0.78f));
  // The top is a quarter of the way to white and the bottom a little darker than the colour, so
  // every shade follows from the one colour given.
  painter.FillVertical(shapes::Circle(kCentre, kSize * 0.38f), Mixed(colour, kWhite, 0.25f), Scaled(colour, 0.92f));
  painter.Fill(shapes::Outline(shapes::Circle(kCentre, kSize * 0.24f), kSize * 0.025f), Scaled(colour, 0.82f), 1.5f);
  painter.Fill(shapes::Capsule(kCentre + Vec2(-kSize * 0.2f, -kSize * 0.22f), kCentre + Vec2(-kSize * 0.05f, -kSize * 0.3f),
                               kSize * 0.04f),
               {1, 1, 1, 0.55f}, 3.0f);
  return {std::move(bitmap), 0};
}

// A rounded panel with a faint lower lip; its corners stay round when it is stretched.
SpriteArt Panel() {
  Bitmap bitmap = Blank();
  SdfPainter painter(bitmap);
  Vec2 half{kSize * 0.5f - 2.0f, kSize * 0.5f - 2.0f};
  float radius = kSize * 0.22f;
  painter.Fill(shapes::RoundedBox(kCentre, half, radius), {0.86f, 0.86f, 0.88f, 1});
  // Raising the centre by 3 and shortening the half height by 3 keeps the top edge in place and
  // lifts the bottom edge by 6 pixels; the grey left uncovered there is the lip.
  painter.FillVertical(shapes::RoundedBox(kCentre - Vec2(0, 3), half - Vec2(0, 3), radius), kWhite,
                       {0.97f, 0.97f, 0.98f, 1});
  // The margin that must not stretch follows the corner radius, so a change to the radius carries
  // over to it.
  return {std::move(bitmap), static_cast<int>(radius) + 6};
}

// Smooth noise in [0, 1], repeatable, from a lattice of hashed values.
float Hash(int x, int y) {
  // Unsigned on purpose: these products overflow, which wraps for unsigned values but is undefined
  // for signed ones. Negative coordinates convert without trouble too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Sixteen bits divided by 65535, so both 0 and 1 can occur.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Blends the four lattice values around the point. The lattice repeats every period cells on both
// axes, so an axis joins up at its ends only if its scaled coordinate spans a whole number of
// periods. period must be positive.
float ValueNoise(float x, float y, int period) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The remainder of a negative number is negative in C++, hence the second step: with a period of
  // 4, -1 gives -1, then 3.
  auto at = [period](int xi, int yi) { return Hash(((xi % period) + period) % period, ((yi % period) + period) % period); };
  // Eases the blend so that its slope is zero at the lattice points, where a straight blend would
  // show creases. A quarter of the way across gives about 0.16.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Clamped before the conversion, since a value above 1 would not fit the byte and would come out
// dark.
std::uint8_t Grey(float v) { return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// shade takes u and v and returns a brightness, with 0 black and 1 white; results outside that
// range are clamped by Grey.
template <typename Shade>
Bitmap ShadeSurface(Shade shade) {
  constexpr int n = ProceduralArt::kSurfaceSize;
  Bitmap bitmap(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres, so u and v never reach exactly 0 or 1.
      std::uint8_t v = Grey(shade((static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n));
      bitmap.at(x, y) = {v, v, v, 255};
    }
  return bitmap;
}

// Cap: a pressed ring around a raised middle, as on a game counter; side: fine ridges around the rim.
Bitmap DiskSurface() {
  return ShadeSurface([](float u, float v) {
    if (v < 0.5f) {
      // Undoes the planar mapping of MeshBuilder's cylinder: u - 0.5 is x and v * 2 - 0.5 is z.
      // Doubled, the distance is 1 at the cylinder's full radius of 0.5. Change the two together.
      float r = glm::length(Vec2(u - 0.5f, v * 2.0f - 0.5f)) * 2.0f;
      // A soft dip centred on r = 0.64, where it takes off 13%; 0.05 to either side, less than 5%
      // is left of it.
      float groove = 1.0f - 0.13f * std::exp(-std::pow((r - 0.64f) / 0.05f, 2.0f));
      float lip = r > 0.86f ? 0.94f : 1.0f;
      return groove * lip * (0.97f + 0.03f * ValueNoise(u * 16, v * 32, 16));
    }
    // The side wraps once around as u goes from 0 to 1, so the number of ridges must be whole or
    // they would not meet at the seam.
    float ridges = 0.96f + 0.04f * std::cos(u * engine::mathf::Pi * 2.0f * 48.0f);
    // Brightest at v = 0.75, half way down the side, with 0.96, falling to 0.9 at both rims.
    return ridges * (0.9f + 0.06f * (1.0f - std::abs((v - 0.75f) * 4.0f)));
  });
}

Bitmap WoodSurface() {
  return ShadeSurface([](float u, float v) {
    // Up to 3 is added to the sine's argument before the factor of pi, which shifts the bands by
    // as much as one and a half of their cycles and makes them wander like grain.
    float warp = ValueNoise(u * 4, v * 4, 4) * 3.0f;
    // v * 18 half turns make nine light and dark bands over the texture.
    float grain = 0.5f + 0.5f * std::sin((v * 18.0f + warp) * engine::mathf::Pi);
    // The terms add up to between 0.82 and 0.99, so the clamp in Grey never flattens them.
    return 0.82f + 0.12f * grain + 0.05f * ValueNoise(u * 64, v * 8, 64);
  });
}

// A tile with a raised middle and bevelled edges.
Bitmap TileSurface() {
  return ShadeSurface([](float u, float v) {
    float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    // Rises from 0.84 at the border to 0.96 at a distance of 0.06, then jumps to 1; the jump draws
    // the line around the raised middle.
    float bevel = edge < 0.06f ? 0.84f + edge * 2.0f : 1.0f;
    return bevel * (0.96f + 0.04f * ValueNoise(u * 8, v * 8, 8));
  });
}

Bitmap PlainSurface() {
  return ShadeSurface([](float u, float v) { return 0.95f + 0.05f * ValueNoise(u * 8, v * 8, 8); });
}

}  // namespace

// The first match wins, so narrower words have to stand before wider ones: a name with both
// "shadow" and "disk" gets a shadow. The colour is used by the disk icons alone.
SpriteArt ProceduralArt::Sprite(std::string_view name, const Color& colour) {
  // Comes before the word tests, so a symbol's name may contain any of their words.
  if (const std::optional<int> symbol = ColourSymbolIndex(name)) return ColourSymbol(*symbol);
  if (Has(name, "settings")) return SettingsGear();
  if (Has(name, "map_stop")) return MapStop();
  if (Has(name, "map_lock")) return Lock();
  // Before "star": a retry control's name need not avoid containing it.
  if (Has(name, "retry") || Has(name, "restart")) return Retry();
  if (Has(name, "undo")) return Undo();
  if (Has(name, "coin")) return Coin();
  if (Has(name, "hand")) return Hand();
  if (Has(name, "bulb")) return Bulb();
  // Must precede the plain "star" test below, which would match these names as well.
  if (Has(name, "star_yellow") || Has(name, "star_blue")) return PrizeStar(Has(name, "yellow"));
  if (Has(name, "shadow")) return Shadow();
  if (Has(name, "glow")) return Glow();
  if (Has(name, "ring")) return Ring();
  if (Has(name, "flake")) return Flake();
  if (Has(name, "star")) return StarShape(Has(name, "particle") ? 0.45f : 0.5f);
  if (Has(name, "plus")) return Plus();
  if (Has(name, "bubble")) return Bubble();
  // "particle" is tested this late so that a particle named after a star, a ring or a flake gets
  // that shape, and the others a dot.
  if (Has(name, "droplet") || Has(name, "dot") || Has(name, "circle") || Has(name, "particle")) return SoftDot();
  if (Has(name, "check")) return Check();
  if (Has(name, "goal") || Has(name, "bead") || Has(name, "disk")) return DiskIcon(colour);
  // A name without any known word still gets a picture that can be stretched.
  return Panel();
}

// Here too the first match wins: "disk_base" gets the disk surface, not the tile. That surface is
// laid out for the cylinder's texture coordinates, with the cap in the upper half and the side in
// the lower.
Bitmap ProceduralArt::SurfaceTexture(std::string_view name) {
  if (Has(name, "disk") || Has(name, "bead")) return DiskSurface();
  if (Has(name, "wood") || Has(name, "frame")) return WoodSurface();
  if (Has(name, "tile") || Has(name, "floor") || Has(name, "base")) return TileSurface();
  return PlainSurface();
}

}  // namespace render
