/*
 * Measures how different two sRGB colours look to normal or dichromatic vision. Difference takes
 * each colour through Simulate, which decodes to linear light, applies the deficiency's matrix and
 * encodes again, then through ToLab and into Ciede2000. The matrices hold only for linear values,
 * so both Simulate and ToLab decode before they multiply. The functions keep no state, so calls
 * may come in any order.
 */
#include "effects/colour_vision.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tenstack::colour_vision {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Triple = std::array<double, 3>;

// Machado et al. 2009, severity 1.0, on linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Each row here and in the two neighbouring matrices sums to 1 within rounding, so greys keep
// their value under every simulation.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// Linear sRGB to XYZ, D65.
constexpr Matrix kToXyz{{{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
// Equals the row sums of kToXyz, so sRGB white gives ratios of about 1 and comes out as L 100 with
// a and b near 0.
constexpr Triple kWhite{0.95047, 1.0, 1.08883};

Triple Apply(const Matrix& m, const Triple& v) {
  Triple out{};
  for (std::size_t r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  return out;
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToEncoded(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
double LabCurve(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

Triple Linear(const engine::Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Hue angle in degrees, [0, 360).
double Hue(double b, double a) {
  // A neutral colour has no hue; the 0 set here lets the plain hue sum in Ciede2000 equal the
  // other colour's hue.
  if (a == 0.0 && b == 0.0) return 0.0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

const char* VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

Lab ToLab(const engine::Color& srgb) {
  const Triple xyz = Apply(kToXyz, Linear(srgb));
  const double fx = LabCurve(xyz[0] / kWhite[0]), fy = LabCurve(xyz[1] / kWhite[1]), fz = LabCurve(xyz[2] / kWhite[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

engine::Color Simulate(const engine::Color& srgb, Vision vision) {
  if (vision == Vision::Normal) return srgb;
  const Matrix& m = vision == Vision::Protanopia ? kProtanopia : vision == Vision::Deuteranopia ? kDeuteranopia : kTritanopia;
  const Triple seen = Apply(m, Linear(srgb));
  // The matrices can leave the gamut: pure red under protanopia gets a linear blue of -0.003882,
  // which is clamped to 0 before encoding.
  auto encode = [](double c) { return static_cast<float>(ToEncoded(std::clamp(c, 0.0, 1.0))); };
  return {encode(seen[0]), encode(seen[1]), encode(seen[2]), srgb.a};
}

double Difference(const engine::Color& first, const engine::Color& second, Vision vision) {
  return Ciede2000(ToLab(Simulate(first, vision)), ToLab(Simulate(second, vision)));
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula: implementation notes" (2005).
double Ciede2000(const Lab& x, const Lab& y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // g runs from 0.5 for near-greys towards 0 for strong chroma, stretching a by up to half; the
  // 25^7 term keeps the divisor above zero.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  const double hp1 = Hue(x.b, a1), hp2 = Hue(y.b, a2);

  const double dL = y.L - x.L;
  const double dC = cp2 - cp1;
  double dh = 0.0;
  if (cp1 * cp2 != 0.0) {
    // Takes the short way round the hue circle: from 350 to 30 the raw -320 becomes 40.
    dh = hp2 - hp1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));

  const double lMean = (x.L + y.L) / 2.0;
  const double cpMean = (cp1 + cp2) / 2.0;
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0.0) {
    // Hues 350 and 30 differ by 320 and sum to 380, so their mean is (380 - 360) / 2 = 10, not
    // 190.
    if (std::abs(hp1 - hp2) <= 180.0)
      hMean /= 2.0;
    else
      hMean = hMean < 360.0 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                   0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
  // Peaks at 30 degrees for a mean hue of 275 and fades quickly, so rT matters only around blue.
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rC = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  const double sL = 1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
  const double sC = 1.0 + 0.045 * cpMean;
  const double sH = 1.0 + 0.015 * cpMean * t;
  const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
  const double l = dL / sL, c = dC / sC, h = dH / sH;
  // 2 * dTheta stays within 60 degrees and rC within 2, so rT stays above -1.74 and the sum under
  // the root cannot go negative.
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace tenstack::colour_vision
