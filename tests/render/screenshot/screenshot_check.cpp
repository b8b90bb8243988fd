// Checks a screenshot of the game for real content, without a golden image: the picture has the size the
// window was given, its board region is not one flat colour, and (when asked) every disk colour of the
// theme shows on the board, lit: caps at about the colour itself and shaded sides darker; or a panel has
// appeared over the middle of the screen since an earlier screenshot: a large area of one colour that was
// not there before, with words or pictures of its own on it, and (when asked) the colour of the win or
// the fail panel on it; or the game has moved since an earlier one. Over a panel the board is not checked.
// Usage: screenshot_check FILE --size WxH [--disk-colours] [--moved-since EARLIER]
//                         [--panel-since EARLIER [--panel win|fail]]
// Prints one line per check; exits 1 when any fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "render/sprite_library.hpp"
#include "scenes/authored_theme.hpp"
#include "scenes/hud_widgets.hpp"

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

// A panel is one large patch of a single colour (its card) around the middle of the screen, holding words
// and pictures in other colours. It is found as the patch of the commonest colour of the screen's middle,
// grown from the point of that colour nearest the centre; a board seen through a dimmed backdrop has no
// patch that large.
struct Patch {
  Vec3 colour{0.0f};
  Region box{0, 0, 0, 0};
  int pixels = 0;
  // Pixels inside the box that are not of the patch's colour: the panel's words, pictures and buttons.
  int content = 0;
};

constexpr float kSameColour = 0.05f;

bool Near(const render::Rgba8& p, const Vec3& colour) { return glm::length(Rgb(p) - colour) < kSameColour; }

Region MiddleRegion(const Bitmap& p) { return {p.width / 4, p.height * 35 / 100, p.width * 3 / 4, p.height * 65 / 100}; }

Vec3 CommonestColour(const Bitmap& picture, const Region& r) {
  std::map<int, std::pair<int, Vec3>> bins;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const render::Rgba8& p = picture.at(x, y);
      auto& [count, sum] = bins[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
      ++count;
      sum += Rgb(p);
    }
  std::pair<int, Vec3> best{0, Vec3{0.0f}};
  for (const auto& [bin, entry] : bins)
    if (entry.first > best.first) best = entry;
  return best.first > 0 ? best.second / static_cast<float>(best.first) : Vec3{0.0f};
}

Patch FindPanel(const Bitmap& picture) {
  Patch patch;
  const Region middle = MiddleRegion(picture);
  patch.colour = CommonestColour(picture, middle);
  // The seed: the pixel of that colour nearest the centre.
  const int cx = picture.width / 2, cy = picture.height / 2;
  int seed = -1;
  long best = -1;
  for (int y = middle.y0; y < middle.y1; ++y)
    for (int x = middle.x0; x < middle.x1; ++x) {
      const long d = static_cast<long>(x - cx) * (x - cx) + static_cast<long>(y - cy) * (y - cy);
      if (Near(picture.at(x, y), patch.colour) && (best < 0 || d < best)) best = d, seed = y * picture.width + x;
    }
  if (seed < 0) return patch;
  std::vector<char> seen(picture.pixels.size(), 0);
  std::vector<int> todo{seed};
  seen[static_cast<std::size_t>(seed)] = 1;
  patch.box = {picture.width, picture.height, 0, 0};
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    const int x = at % picture.width, y = at / picture.width;
    ++patch.pixels;
    patch.box = {std::min(patch.box.x0, x), std::min(patch.box.y0, y), std::max(patch.box.x1, x + 1),
                 std::max(patch.box.y1, y + 1)};
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
      const int n = ny * picture.width + nx;
      if (seen[static_cast<std::size_t>(n)] || !Near(picture.at(nx, ny), patch.colour)) continue;
      seen[static_cast<std::size_t>(n)] = 1;
      todo.push_back(n);
    }
  }
  for (int y = patch.box.y0; y < patch.box.y1; ++y)
    for (int x = patch.box.x0; x < patch.box.x1; ++x) patch.content += !Near(picture.at(x, y), patch.colour);
  return patch;
}

int CountNear(const Bitmap& picture, const Region& r, const Vec3& colour) {
  int count = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) count += Near(picture.at(x, y), colour);
  return count;
}

std::string Percent(double share) { return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%"; }

Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// The win panel carries the colour of success on its ribbon and button, the fail panel that of failure,
// and neither carries the other's.
void CheckPanelKind(const Bitmap& picture, const Patch& panel, const std::string& kind) {
  namespace hud = tenstack::scenes::hud;
  const bool win = kind == "win";
  const Vec3 own = Rgb(win ? hud::kGreen : hud::kRed), other = Rgb(win ? hud::kRed : hud::kGreen);
  // The ribbon stands over the card's top edge.
  const int boxHeight = panel.box.y1 - panel.box.y0;
  const Region around{panel.box.x0, std::max(0, panel.box.y0 - boxHeight / 5), panel.box.x1, panel.box.y1};
  int ownPixels = 0, otherPixels = 0;
  for (int y = around.y0; y < around.y1; ++y)
    for (int x = around.x0; x < around.x1; ++x) {
      const Vec3 p = Rgb(picture.at(x, y));
      ownPixels += glm::length(p - own) < 0.08f;
      otherPixels += glm::length(p - other) < 0.08f;
    }
  const double area = std::max(1, (around.x1 - around.x0) * (around.y1 - around.y0));
  Report(ownPixels / area >= 0.03 && otherPixels / area < 0.005,
         std::string("the ") += kind + " panel's colour covers " + Percent(ownPixels / area) + " of it, the other's " +
                                Percent(otherPixels / area));
}

void CheckPanelSince(const Bitmap& picture, const Bitmap& earlier, const std::string& kind) {
  const Patch panel = FindPanel(picture);
  const int boxWidth = panel.box.x1 - panel.box.x0, boxHeight = panel.box.y1 - panel.box.y0;
  const int boxArea = std::max(boxWidth * boxHeight, 1);
  const Region middle = MiddleRegion(picture);
  const double middleArea = static_cast<double>((middle.x1 - middle.x0) * (middle.y1 - middle.y0));
  const double coverNow = CountNear(picture, middle, panel.colour) / middleArea;
  const double coverBefore = earlier.width == picture.width && earlier.height == picture.height
                                 ? CountNear(earlier, middle, panel.colour) / middleArea
                                 : 1.0;
  const engine::Vec3 c = panel.colour * 255.0f;
  std::string colour = std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) + "," +
                       std::to_string(static_cast<int>(c.z));
  // Half the screen's width and a fifth of its height at least, across the centre.
  const bool large = boxWidth * 2 >= picture.width && boxHeight * 5 >= picture.height &&
                     panel.box.x0 < picture.width / 2 && panel.box.x1 > picture.width / 2 &&
                     panel.box.y0 < picture.height / 2 && panel.box.y1 > picture.height / 2;
  Report(large && panel.pixels * 2 >= boxArea,
         std::string("a patch of colour ") += colour + " around the centre, " + std::to_string(boxWidth) + "x" +
                                              std::to_string(boxHeight) + " pixels, " + Percent(double(panel.pixels) / boxArea) +
                                              " of its box filled");
  Report(coverNow >= 0.3 && coverBefore * 4 <= coverNow,
         std::string("the colour covers ") += Percent(coverNow) + " of the middle now, " + Percent(coverBefore) + " before");
  // Words and pictures: more than a line of text would leave, fewer than a board seen through would.
  const double content = static_cast<double>(panel.content) / boxArea;
  Report(content >= 0.01 && content <= 0.5, std::string("words and pictures on it cover ") += Percent(content) + " of it");
  if (!kind.empty()) CheckPanelKind(picture, panel, kind);
}

// Something on the screen has moved: more than a few stray pixels differ.
void CheckMovedSince(const Bitmap& picture, const Bitmap& earlier) {
  int changed = 0;
  if (earlier.width == picture.width && earlier.height == picture.height)
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      const render::Rgba8 &a = picture.pixels[i], &b = earlier.pixels[i];
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
    }
  const double share = static_cast<double>(changed) / static_cast<double>(picture.pixels.size());
  Report(share >= 0.005, std::string("changed since the earlier picture: ") += std::to_string(changed) + " pixels");
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: screenshot_check FILE --size WxH [--disk-colours] [--moved-since EARLIER] [--panel-since EARLIER "
      "[--panel win|fail]]\n";
  if (argc < 4 || std::strcmp(argv[2], "--size") != 0) {
    std::cerr << usage;
    return 2;
  }
  int width = 0, height = 0;
  if (std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
    std::cerr << "screenshot_check: --size " << argv[3] << ": expected WxH\n";
    return 2;
  }
  bool diskColours = false;
  const char* panelSince = nullptr;
  const char* movedSince = nullptr;
  std::string panelKind;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--disk-colours") == 0) {
      diskColours = true;
    } else if (std::strcmp(argv[i], "--panel-since") == 0 && i + 1 < argc) {
      panelSince = argv[++i];
    } else if (std::strcmp(argv[i], "--moved-since") == 0 && i + 1 < argc) {
      movedSince = argv[++i];
    } else if (std::strcmp(argv[i], "--panel") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "win") == 0 || std::strcmp(argv[i + 1], "fail") == 0)) {
      panelKind = argv[++i];
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  std::optional<Bitmap> picture = render::LoadPng(argv[1]);
  Report(picture.has_value(), std::string("read ") += argv[1]);
  if (!picture) return 1;
  Report(picture->width == width && picture->height == height,
         std::string("size ") += std::to_string(picture->width) + "x" + std::to_string(picture->height) + ", expected " +
                                 argv[3]);
  // A panel covers the board.
  if (!panelSince) CheckNotFlat(*picture);
  if (diskColours) CheckDiskColours(*picture);
  auto compare = [&picture](const char* path, const std::function<void(const Bitmap&)>& check) {
    if (!path) return;
    std::optional<Bitmap> earlier = render::LoadPng(path);
    Report(earlier.has_value(), std::string("read ") += path);
    if (earlier) check(*earlier);
  };
  compare(movedSince, [&](const Bitmap& earlier) { CheckMovedSince(*picture, earlier); });
  compare(panelSince, [&](const Bitmap& earlier) { CheckPanelSince(*picture, earlier, panelKind); });
  return failures == 0 ? 0 : 1;
}
