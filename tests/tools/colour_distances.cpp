// Prints how far apart the ten disk colours look (CIEDE2000) for normal vision and under simulated
// protanopia, deuteranopia and tritanopia: each eye's closest pair, and every pair closer than the
// threshold, which only the colour symbols tell apart.
// Usage: colour_distances [THRESHOLD]   (default 10)
//        colour_distances --search INDEX  the colour near disk colour INDEX (within 8 for normal eyes) that
//                                         lies farthest from every other colour for every eye
//        colour_distances --search INDEX LUMINANCE  the same among colours of at least that relative
//                                         luminance (0.135 keeps 3:1 against the board and the background)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/enums.hpp"
#include "effects/colour_vision.hpp"
#include "scenes/authored_theme.hpp"

namespace {
const char* kNames[] = {"Red", "Blue", "Green", "Cyan", "Yellow", "Pink", "Purple", "Orange", "LightGreen", "DarkBlue"};
}

namespace {
using namespace tenstack::colour_vision;

// The smallest difference, for any eye, between `candidate` standing in for colour `index` and the others.
double WorstAgainstOthers(const engine::Color& candidate, std::size_t index) {
  double worst = 1e9;
  const auto& colours = tenstack::scenes::kDiskColours;
  for (Vision vision : kVisions)
    for (std::size_t j = 0; j < colours.size(); ++j)
      if (j != index) worst = std::min(worst, Difference(candidate, colours[j], vision));
  return worst;
}

// The relative luminance of an sRGB colour (0 black to 1 white).
double Luminance(const engine::Color& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

int Search(std::size_t index, double leastLuminance) {
  const engine::Color original = tenstack::scenes::kDiskColours[index];
  engine::Color best = original;
  double bestWorst = WorstAgainstOthers(original, index);
  const double start = bestWorst;
  for (int dr = -48; dr <= 48; dr += 4)
    for (int dg = -48; dg <= 48; dg += 4)
      for (int db = -48; db <= 48; db += 4) {
        auto channel = [](float c, int d) { return std::clamp(c + static_cast<float>(d) / 255.0f, 0.0f, 1.0f); };
        const engine::Color candidate{channel(original.r, dr), channel(original.g, dg), channel(original.b, db), 1.0f};
        if (Difference(candidate, original, Vision::Normal) > 8.0 || Luminance(candidate) < leastLuminance) continue;
        const double worst = WorstAgainstOthers(candidate, index);
        if (worst > bestWorst) bestWorst = worst, best = candidate;
      }
  auto hex = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
  std::printf("%s: worst %.2f -> %.2f with #%02X%02X%02X (%.2f from the original)\n", kNames[index], start, bestWorst,
              hex(best.r), hex(best.g), hex(best.b), Difference(best, original, Vision::Normal));
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--search")
    return Search(static_cast<std::size_t>(std::atoi(argv[2])) % 10, argc > 3 ? std::atof(argv[3]) : 0.0);
  const double threshold = argc > 1 ? std::atof(argv[1]) : 10.0;
  const auto& colours = tenstack::scenes::kDiskColours;
  for (Vision vision : kVisions) {
    double closest = 1e9;
    std::string closestPair, near;
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        const double d = Difference(colours[i], colours[j], vision);
        const std::string pair = std::string(kNames[i]) + "/" + kNames[j];
        if (d < closest) closest = d, closestPair = pair;
        if (d < threshold) near += "  " + pair + " " + std::to_string(d).substr(0, 5);
      }
    std::printf("%-13s closest %-20s %6.2f   under %.0f:%s\n", VisionName(vision), closestPair.c_str(), closest,
                threshold, near.empty() ? " none" : near.c_str());
  }
  return 0;
}
