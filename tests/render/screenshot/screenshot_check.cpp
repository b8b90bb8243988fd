// Checks a screenshot of the game for real content, without a golden image: the picture has the size the
// window was given, its board region is not one flat colour, and (when asked) every disk colour of the
// theme shows on the board, lit: caps at about the colour itself and shaded sides darker.
// Usage: screenshot_check FILE --size WxH [--disk-colours]
// Prints one line per check; exits 1 when any fails.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "render/sprite_library.hpp"
#include "scenes/authored_theme.hpp"

namespace {

using engine::Vec3;
using render::Bitmap;

struct Region {
  int x0, y0, x1, y1;
};

// The board stands in the middle of a portrait or landscape screen; the header and the current cell
// lie above and below it.
Region BoardRegion(const Bitmap& p) { return {p.width / 10, p.height * 3 / 10, p.width * 9 / 10, p.height * 7 / 10}; }

Vec3 Rgb(const render::Rgba8& p) { return Vec3(p.r, p.g, p.b) / 255.0f; }
float Luminance(const Vec3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

int failures = 0;

void Report(bool ok, const std::string& what) {
  std::cout << (ok ? "ok   " : "FAIL ") << what << "\n";
  if (!ok) ++failures;
}

void CheckNotFlat(const Bitmap& picture) {
  Region r = BoardRegion(picture);
  std::map<int, int> counts;
  int total = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const render::Rgba8& p = picture.at(x, y);
      ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
      ++total;
    }
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  const double share = static_cast<double>(most) / total;
  Report(counts.size() >= 200 && share < 0.6,
         std::string("board region has ") += std::to_string(counts.size()) + " distinct colours, the commonest covers " +
                                             std::to_string(static_cast<int>(share * 100)) + "%");
}

// A disk cap is lit to about its colour; its side, in shade, darker in the same hue.
void CheckDiskColours(const Bitmap& picture) {
  Region r = BoardRegion(picture);
  const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
  for (std::size_t i = 0; i < tenstack::scenes::kDiskColours.size(); ++i) {
    const engine::Color& c = tenstack::scenes::kDiskColours[i];
    const Vec3 colour{c.r, c.g, c.b};
    int caps = 0;
    float darkest = 1, brightest = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        Vec3 p = Rgb(picture.at(x, y));
        bool cap = false;
        for (float k = 0.85f; k <= 1.1f && !cap; k += 0.05f) cap = glm::length(p - colour * k) < 0.06f;
        caps += cap;
        // Same direction in colour space: the colour under some light.
        float along = glm::dot(p, glm::normalize(colour));
        if (glm::length(p - glm::normalize(colour) * along) < 0.03f && along > 0.1f) {
          darkest = std::min(darkest, Luminance(p));
          brightest = std::max(brightest, Luminance(p));
        }
      }
    const int needed = area / 2000;
    std::string what = std::string("disk colour ") += std::to_string(i) + ": " + std::to_string(caps) +
                                                     " pixels lit to it (need " + std::to_string(needed) + "), shades " +
                                                     std::to_string(darkest) + " to " + std::to_string(brightest);
    // Lit, not flat: its shaded side is clearly darker than its lit cap.
    Report(caps >= needed && darkest < 0.75f * brightest, what);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--size") != 0) {
    std::cerr << "usage: screenshot_check FILE --size WxH [--disk-colours]\n";
    return 2;
  }
  int width = 0, height = 0;
  if (std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
    std::cerr << "screenshot_check: --size " << argv[3] << ": expected WxH\n";
    return 2;
  }
  bool diskColours = argc > 4 && std::strcmp(argv[4], "--disk-colours") == 0;
  std::optional<Bitmap> picture = render::LoadPng(argv[1]);
  Report(picture.has_value(), std::string("read ") += argv[1]);
  if (!picture) return 1;
  Report(picture->width == width && picture->height == height,
         std::string("size ") += std::to_string(picture->width) + "x" + std::to_string(picture->height) + ", expected " +
                                 argv[3]);
  CheckNotFlat(*picture);
  if (diskColours) CheckDiskColours(*picture);
  return failures == 0 ? 0 : 1;
}
