#pragma once
// How far apart two colours look: CIEDE2000 differences in CIELAB (D65), for normal vision and under
// simulated dichromacy (Machado, Oliveira and Fernandes 2009, at full severity). Used to check the disk
// colours of a theme against each other.
#include "engine/math.hpp"

namespace tenstack::colour_vision {

struct Lab {
  double L = 0.0;
  double a = 0.0;
  double b = 0.0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* VisionName(Vision vision);

// An sRGB colour (alpha ignored) in CIELAB.
Lab ToLab(const engine::Color& srgb);
// The CIEDE2000 colour difference (kL = kC = kH = 1).
double Ciede2000(const Lab& first, const Lab& second);
// The sRGB colour as an eye with that vision sees it.
engine::Color Simulate(const engine::Color& srgb, Vision vision);
// The difference of two sRGB colours as that eye sees them.
double Difference(const engine::Color& first, const engine::Color& second, Vision vision);

}  // namespace tenstack::colour_vision
