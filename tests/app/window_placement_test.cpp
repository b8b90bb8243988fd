#include "app/window_placement.hpp"

#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"

namespace tenstack::app {
namespace {

TEST(WindowPlacement, TheFirstWindowIsAPortraitPhoneOf85PercentOfTheWorkAreaHeightInItsMiddle) {
  struct Case {
    const char* name;
    WindowPlacement area;
    WindowPlacement window;
  };
  const Case cases[] = {
      // A 1080p monitor with a 40-pixel panel at the top.
      {"1080p", {0, 40, 1920, 1040}, {711, 118, 497, 884}},
      {"1440p on the right of another", {2560, 0, 2560, 1440}, {3495, 108, 689, 1224}},
      // Narrower than the shape: as wide as the area.
      {"a narrow strip", {0, 0, 400, 1000}, {0, 144, 400, 711}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToWorkArea(c.area), c.window) << c.name;
}

TEST(WindowPlacement, ARememberedWindowComesBackWhereItFitsAndIsMovedOrShrunkOnlyWhereItDoesNot) {
  const WindowPlacement area{0, 40, 1920, 1040};
  struct Case {
    const char* name;
    WindowPlacement remembered;
    WindowPlacement restored;
  };
  const Case cases[] = {
      {"as it was", {100, 200, 900, 600}, {100, 200, 900, 600}},
      {"wide and tall as the area", {0, 40, 1920, 1040}, {0, 40, 1920, 1040}},
      // On a monitor that has gone, or partly off this one: centred.
      {"off the area", {3000, 200, 900, 600}, {510, 260, 900, 600}},
      {"under the panel", {100, 0, 900, 600}, {510, 260, 900, 600}},
      // Left on a taller monitor: no taller than this one's area.
      {"taller than the area", {0, 0, 600, 1400}, {660, 40, 600, 1040}},
      {"too small to play in", {10, 50, 100, 90}, FitToWorkArea(area)},
  };
  for (const Case& c : cases) EXPECT_EQ(RestoreOnWorkArea(c.remembered, area), c.restored) << c.name;
}

TEST(WindowPlacement, TheSaveKeepsThePlacementAndGivesNoneWithAKeyMissing) {
  engine::KeyValueStore store;
  EXPECT_FALSE(RememberedWindow(store));
  RememberWindow(store, {-8, 30, 700, 900});
  EXPECT_EQ(RememberedWindow(store), (WindowPlacement{-8, 30, 700, 900}));
  EXPECT_EQ(store.GetInt(kWindowWidthKey), 700);
  store.DeleteKey(kWindowYKey);
  EXPECT_FALSE(RememberedWindow(store));
}

}  // namespace
}  // namespace tenstack::app
