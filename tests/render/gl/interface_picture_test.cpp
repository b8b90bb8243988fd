// The interface as drawn: canvas order, filled images, sliders and rich text, checked by their pixels
// and against what a touch at the same point reaches.
#include <gtest/gtest.h>

#include "engine/interface/interface_raycaster.hpp"
#include "engine/interface/slider.hpp"
#include "gl_fixture.hpp"
#include "pixel_checks.hpp"

namespace render::testing_support {
namespace {

class InterfacePictureTest : public GlRendererTest {};

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};

// Sorting orders of two overlapping canvases. secondOverlay leaves the second in the mode a new
// canvas has, and secondOnTop is the expected winner.
struct OrderCase {
  int firstOrder;
  int secondOrder;
  bool secondOverlay;
  bool secondOnTop;
};

TEST_F(InterfacePictureTest, TheCanvasDrawnOnTopIsTheOneATouchReaches) {
  const OrderCase cases[] = {
      {0, 1, false, true},
      {1, 0, false, false},
      {5, 5, false, true},  // equal orders: later in the hierarchy is on top
      {9, 0, true, true},   // an overlay is over every other canvas
  };
  for (const OrderCase& c : cases) {
    BoardScene board;
    engine::Canvas* first = board.AddCanvas(c.firstOrder);
    engine::Canvas* second = board.AddCanvas(c.secondOrder);
    first->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    if (!c.secondOverlay) second->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    // Red covers 100 to 300 on both axes and blue 150 to 350, so the point (200, 200) lies in
    // both.
    engine::Image* red = board.AddImage(first->node(), {100, 100}, {200, 200}, kRed);
    engine::Image* blue = board.AddImage(second->node(), {150, 150}, {200, 200}, kBlue);
    Bitmap picture = Render(board);
    const engine::Vec2 overlap{200, 200};
    const engine::Image* expected = c.secondOnTop ? blue : red;
    EXPECT_EQ(At(picture, overlap), (c.secondOnTop ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 255}))
        << c.firstOrder << " / " << c.secondOrder;
    // The raycaster is asked about the same screen point as the pixel and must return the very
    // image whose colour was drawn there.
    EXPECT_EQ(engine::InterfaceRaycaster::Topmost(board.scene(), overlap), expected);
  }
}

struct FillCase {
  engine::FillMethod method;
  float amount;
  // Points as fractions of the image's rectangle.
  std::vector<engine::Vec2> filled;
  std::vector<engine::Vec2> empty;
};

TEST_F(InterfacePictureTest, FilledImagesShowTheirFillAmount) {
  const FillCase cases[] = {
      {engine::FillMethod::Horizontal, 0.3f, {{0.05f, 0.5f}, {0.25f, 0.9f}}, {{0.35f, 0.5f}, {0.9f, 0.5f}}},
      {engine::FillMethod::Vertical, 0.5f, {{0.5f, 0.1f}, {0.9f, 0.45f}}, {{0.5f, 0.55f}, {0.1f, 0.9f}}},
      // Clockwise from twelve o'clock: a quarter turn is the upper right.
      {engine::FillMethod::Radial360, 0.25f, {{0.7f, 0.9f}, {0.9f, 0.6f}}, {{0.3f, 0.9f}, {0.9f, 0.3f}, {0.3f, 0.3f}}},
      {engine::FillMethod::Radial360, 0.75f, {{0.9f, 0.3f}, {0.1f, 0.3f}, {0.1f, 0.45f}}, {{0.1f, 0.6f}, {0.4f, 0.9f}}},
  };
  for (const FillCase& c : cases) {
    BoardScene board;
    // Points are scaled by the size and moved by the corner. With Horizontal at 0.3 the fill ends
    // at x = 100 + 90 = 190, and the nearest points, 0.25 and 0.35, fall at 175 and 205.
    const engine::Vec2 corner{100, 300}, size{300, 200};
    engine::Image* image = board.AddImage(board.AddCanvas()->node(), corner, size, kRed);
    image->type = engine::ImageType::Filled;
    image->fillMethod = c.method;
    image->SetFillAmount(c.amount);
    Bitmap picture = Render(board);
    for (engine::Vec2 f : c.filled)
      EXPECT_EQ(At(picture, corner + size * f), (Rgba8{255, 0, 0, 255})) << static_cast<int>(c.method) << " at " << f.x << "," << f.y;
    for (engine::Vec2 f : c.empty)
      EXPECT_NE(At(picture, corner + size * f), (Rgba8{255, 0, 0, 255})) << static_cast<int>(c.method) << " at " << f.x << "," << f.y;
  }
}

TEST_F(InterfacePictureTest, ASliderFillsUpToItsValue) {
  BoardScene board;
  engine::Node* bar = board.AddImage(board.AddCanvas()->node(), {50, 500}, {400, 40}, {0.2f, 0.2f, 0.2f, 1})->node();
  auto* slider = bar->AddComponent<engine::Slider>();
  // The fill starts with no width, so it shows only if the slider stretches it. A value of 7 in 0
  // to 10 on a bar from 50 to 450 puts the edge at 50 + 280 = 330; the two points checked lie at
  // 310 and 350.
  engine::Image* fill = board.AddImage(bar, {0, 0}, {0, 40}, kBlue);
  slider->SetFillRect(fill->rectTransform());
  slider->SetRange(0, 10);
  slider->SetValue(7);
  Bitmap picture = Render(board);
  EXPECT_EQ(At(picture, {50 + 400 * 0.65f, 520}), (Rgba8{0, 0, 255, 255}));
  EXPECT_NE(At(picture, {50 + 400 * 0.75f, 520}), (Rgba8{0, 0, 255, 255}));
}

TEST_F(InterfacePictureTest, RichTextColoursEachRunAndTheRestTakesTheLabelColour) {
  BoardScene board;
  board.camera->backgroundColor = {0, 0, 0, 1};
  engine::TextLabel* label =
      board.AddLabel(board.AddCanvas()->node(), {0, 500}, {540, 100}, "<color=#FF0000>MMM</color>MMM<color=#00FF00>MMM</color>", 60);
  label->color = kBlue;
  Bitmap picture = Render(board);
  // Count the strongly coloured pixels of each third of the line.
  auto count = [&](int third, int channel) {
    int n = 0;
    // Bitmap rows run down from the top while the label's y runs up, so its 500 to 600 becomes
    // rows 570 to 669 of 1170.
    for (int y = 1170 - 600; y < 1170 - 500; ++y)
      for (int x = third * 180; x < (third + 1) * 180; ++x) {
        const Rgba8& p = picture.at(x, y);
        const int c[3] = {p.r, p.g, p.b};
        // Adds 1 for a pixel whose wanted channel is above 200 and whose other two are below 60.
        // For green, (1 + 1) % 3 and (1 + 2) % 3 pick blue and red.
        n += c[channel] > 200 && c[(channel + 1) % 3] < 60 && c[(channel + 2) % 3] < 60;
      }
    return n;
  };
  const int red = 0, green = 1, blue = 2;
  EXPECT_GT(count(0, red), 300);
  EXPECT_GT(count(1, blue), 300);
  EXPECT_GT(count(2, green), 300);
  // No run may reach into a neighbour's third. Each third is 540 / 3 = 180 pixels wide, so the
  // label's width, its font size and the loop bounds have to change together.
  EXPECT_EQ(count(0, green) + count(0, blue) + count(1, red) + count(1, green) + count(2, red) + count(2, blue), 0);
}

TEST_F(InterfacePictureTest, StretchedPanelsKeepTheirCornersRound) {
  BoardScene board;
  board.camera->backgroundColor = {0, 0, 0, 1};
  engine::Node* canvas = board.AddCanvas()->node();
  struct Panel {
    engine::Vec2 corner, size;
  };
  // One panel is wide and one tall, so that stretching along either axis is covered. Yellow on
  // black lets the red channel alone tell panel from background.
  const Panel panels[] = {{{20, 900}, {500, 90}}, {{200, 300}, {90, 500}}};
  for (const Panel& p : panels) board.AddImage(canvas, p.corner, p.size, {1, 1, 0, 1}, "panel");
  Bitmap picture = Render(board);
  for (const Panel& p : panels) {
    // The very corner is outside the rounding; the middle of each edge is inside the panel.
    EXPECT_LT(At(picture, p.corner + engine::Vec2(2, 2)).r, 100);
    EXPECT_LT(At(picture, p.corner + p.size - engine::Vec2(2, 2)).r, 100);
    EXPECT_GT(At(picture, p.corner + engine::Vec2(6, p.size.y * 0.5f)).r, 200);
    EXPECT_GT(At(picture, p.corner + engine::Vec2(p.size.x * 0.5f, p.size.y - 6)).r, 200);
  }
}

TEST_F(InterfacePictureTest, AHeaderOfGoalTilesShowsEachGoalsColourAndCount) {
  BoardScene board;
  board.AddFloor(4);
  board.AddTenStacks(3);
  engine::Canvas* hud = board.AddCanvas(1);
  engine::Node* header = board.AddImage(hud->node(), {16, 1000}, {508, 150}, {1, 1, 1, 0.92f}, "panel")->node();
  board.AddLabel(header, {0, 100}, {508, 44}, "Level <color=#F2994A>7</color>", 34)->color = {0.25f, 0.28f, 0.36f, 1};
  std::vector<engine::Vec2> icons;
  for (std::size_t i = 0; i < 5; ++i) {
    engine::Vec2 corner{24 + 98.0f * static_cast<float>(i), 10};
    // The fixture's nameColour maps goal_0 to goal_9 to the disk colours, which is why icon i is
    // compared with kDiskColours[i] below.
    board.AddImage(header, corner, {80, 80}, {1, 1, 1, 1}, std::string("goal_") += std::to_string(i));
    board.AddLabel(header, corner + engine::Vec2(0, -4), {80, 40}, std::to_string(i + 1), 30);
    // Tile corners are relative to the header, so its (16, 1000) is added. Tile 0 gives (80,
    // 1068), which is 22 pixels above the top of the count label's rectangle, so the digit stays
    // clear of the point.
    icons.push_back(engine::Vec2(16, 1000) + corner + engine::Vec2(40, 58));
  }
  Bitmap picture = Render(board);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    Rgba8 icon = At(picture, icons[i]);
    EXPECT_GT(ChromaSimilarity(Rgb(icon), Rgb(kDiskColours[i])), 0.9f) << "goal " << i;
  }
  // The level line is drawn: dark letters on the light panel, and the tagged number in its colour.
  int dark = 0, orange = 0;
  // The level label spans y 1100 to 1144 on the screen, the header's 1000 plus 100 to 144, which
  // is rows 26 to 69 of the picture.
  for (int y = 1170 - 1144; y < 1170 - 1100; ++y)
    for (int x = 16; x < 524; ++x) {
      const Rgba8& p = picture.at(x, y);
      // The label's own colour is about (64, 71, 92) and meets the dark bounds; the tag's F2994A
      // is (242, 153, 74) and meets the orange ones.
      dark += p.r < 110 && p.g < 110 && p.b < 130;
      orange += p.r > 200 && p.g > 110 && p.g < 190 && p.b < 120;
    }
  EXPECT_GT(dark, 150);
  EXPECT_GT(orange, 40);
}

}  // namespace
}  // namespace render::testing_support
