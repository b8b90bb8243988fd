/*
 * Checks that a slider clamps its value to its range, turns it into a fraction of that range and
 * shows the fraction as the width of its fill.
 */
#include "engine/interface/slider.hpp"

#include <gtest/gtest.h>

#include "interface_fixture.hpp"

namespace engine {
namespace {

using testing_support::InterfaceFixture;

class SliderTest : public InterfaceFixture {};

TEST_F(SliderTest, ValueStaysInRangeAndStretchesTheFill) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas->node(), {0, 0}, {400, 20}, "bar");
  auto* fill = scene().CreateNode("fill", bar->node())->AddComponent<RectTransform>();
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};
  fill->sizeDelta = {0, 0};
  auto* slider = bar->node()->AddComponent<Slider>();
  slider->SetFillRect(fill);
  EXPECT_EQ(fill->ScreenRect().size().x, 0) << "an empty slider shows no fill";

  slider->SetRange(10, 20);
  slider->SetValue(12.5f);
  // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the bar's 400 puts the fill's edge at 100.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(fill->ScreenRect().max.x, 100);
  slider->SetValue(30);
  EXPECT_EQ(slider->value(), 20);
  EXPECT_FLOAT_EQ(fill->ScreenRect().max.x, 400);
  // Narrowing the range pulls the value in.
  slider->SetRange(0, 5);
  EXPECT_EQ(slider->value(), 5);
  // A range without width would mean dividing by zero; the fraction is 0 there.
  slider->SetRange(3, 3);
  EXPECT_EQ(slider->normalizedValue(), 0);
}

}  // namespace
}  // namespace engine
