/*
 * Checks the theme loader on the theme shipped with the game and on changed copies of it. The
 * first tests load the shipped file itself and judge its disk colours, by equality with the
 * scene's colours and then by contrast and hue. The next ones parse the same file to JSON, change
 * a few fields, dump it and load the result as text, so they mean something only while the shipped
 * theme itself loads without problems. A refused theme must come back empty, with a problem that
 * names the exact field. The last test covers text that is not JSON and a path with no file.
 */
#include "effects/theme_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/enums.hpp"
#include "scenes/authored_theme.hpp"

namespace tenstack {
namespace {

using Json = nlohmann::json;

// Reads the bytes unchanged. A file that can't be opened gives an empty string, on which
// Json::parse throws, so the calling test fails at its first line.
std::string ShippedThemeText() {
  std::ifstream file(DefaultThemePath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ShippedTheme, LoadsWithoutProblemsAndItsBeadColoursAreTheDiskColours) {
  const ThemeLoadResult result = LoadThemeFile(DefaultThemePath());
  // ASSERT stops the test here, because the theme is dereferenced below and there is none after a
  // failed load.
  ASSERT_TRUE(result.ok()) << Joined(result.problems);
  ASSERT_TRUE(result.theme);
  const Theme& theme = *result.theme;
  // The loop indexes by the number of the ItemType, so the size has to match first; a shorter
  // vector would be read past its end.
  ASSERT_EQ(theme.themePresets.size(), static_cast<std::size_t>(kDiskColourCount));
  for (int i = 0; i < kDiskColourCount; ++i)
    EXPECT_EQ(theme.themePresets[static_cast<std::size_t>(i)].beadColor,
              scenes::kDiskColours[static_cast<std::size_t>(i)])
        << ItemTypeName(static_cast<ItemType>(i));
  EXPECT_FALSE(theme.colorPresets.empty());
}

// The relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21), as the web's
// accessibility guidelines reckon them.
double Luminance(const engine::Color& c) {
  // Undoes the sRGB curve on one channel, linear near black and a power above it: 0.5 becomes
  // (0.555 / 1.055)^2.4, about 0.214.
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(const engine::Color& a, const engine::Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The hue in degrees, 0 to 360.
double Hue(const engine::Color& c) {
  const double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b}), span = high - low;
  // A grey has equal channels and so no hue; leaving here also avoids dividing by zero below.
  if (span <= 0.0) return 0.0;
  // The largest channel picks the centre (red 0, green 2, blue 4, in steps of 60 degrees) and the
  // other two shift it by up to one step. Pure blue gives 0 + 4, so 240. Red with some blue goes
  // negative: (1, 0, 0.5) gives -0.5, so -30, which the return turns into 330.
  double hue = high == c.r ? std::fmod((c.g - c.b) / span, 6.0) : high == c.g ? (c.b - c.r) / span + 2.0 : (c.r - c.g) / span + 4.0;
  hue *= 60.0;
  return hue < 0.0 ? hue + 360.0 : hue;
}

// Every disk colour stands out at least 3:1 against each tile of the board and against the background
// behind it, in every colour preset, and keeps its character (its hue). `before` is the lowest ratio each
// had against the board's tile (then #DBD1C2 in every preset) and the two backgrounds (#304C78, #1B2233).
TEST(ShippedTheme, EveryDiskColourStandsOutThreeToOneAgainstTheBoardAndTheBackgroundOfEveryPreset) {
  struct Case {
    ItemType colour;
    // Only printed for comparison; no expectation uses it.
    double before;
    // Inclusive bounds in degrees. The upper one may pass 360 so that a range can run across red's
    // 0.
    double hueLow, hueHigh;
  };
  // Rows are looked up by colour, so their order is free, but a disk colour without a row goes
  // unchecked here.
  const Case cases[] = {
      {ItemType::Red, 2.08, 345, 365},        {ItemType::Blue, 2.08, 205, 225},   {ItemType::Green, 1.53, 115, 135},
      {ItemType::Cyan, 1.17, 175, 195},       {ItemType::Yellow, 1.06, 40, 60},   {ItemType::Pink, 1.68, 315, 335},
      {ItemType::Purple, 1.37, 260, 290},     {ItemType::Orange, 1.72, 20, 40},   {ItemType::LightGreen, 1.09, 85, 110},
      {ItemType::DarkBlue, 1.33, 225, 245},
  };
  const ThemeLoadResult result = LoadThemeFile(DefaultThemePath());
  ASSERT_TRUE(result.theme) << Joined(result.problems);
  const Theme& theme = *result.theme;
  ASSERT_EQ(theme.colorPresets.size(), 2u);
  for (const Case& c : cases) {
    const engine::Color& disk = theme.themePresets[static_cast<std::size_t>(c.colour)].beadColor;
    // 21 is the highest ratio two colours can have, so it never hides a measured one.
    double lowest = 21.0;
    for (const ColorPreset& preset : theme.colorPresets)
      for (const engine::Color& behind : {preset.lightBaseShapeColor, preset.darkBaseShapeColor, preset.backgroundColor})
        lowest = std::min(lowest, Contrast(disk, behind));
    EXPECT_GE(lowest, 3.0) << ItemTypeName(c.colour);
    // Lifts a hue just past 0 into a range that crosses it: a red at 5 becomes 365 and fits 345 to
    // 365. A hue that is really too low is lifted as well, so a Blue at 200 becomes 560 and fails
    // at the upper bound.
    const double hue = Hue(disk) < c.hueLow ? Hue(disk) + 360.0 : Hue(disk);
    EXPECT_GE(hue, c.hueLow) << ItemTypeName(c.colour);
    EXPECT_LE(hue, c.hueHigh) << ItemTypeName(c.colour);
    // Printed whether the checks pass or not; the hue shown is the one before the lift.
    std::printf("%-10s %4.2f -> %4.2f  hue %3.0f\n", std::string(ItemTypeName(c.colour)).c_str(), c.before, lowest, Hue(disk));
  }
  // The dark blue stays the darker of the two blues.
  EXPECT_LT(Luminance(theme.themePresets[static_cast<std::size_t>(ItemType::DarkBlue)].beadColor),
            0.7 * Luminance(theme.themePresets[static_cast<std::size_t>(ItemType::Blue)].beadColor));
}

TEST(ThemeLoader, ReadsColoursKeysAndNamesAsWritten) {
  Json document = Json::parse(ShippedThemeText());
  Json& red = document["themePresets"]["Red"];
  // Lower-case digits with an alpha pair: 80 is 128 and 40 is 64, each divided by 255 below.
  red["beadColor"] = "#ff800040";
  red["beadSprite"] = "bead_custom";
  // The later colour key comes first, and the single alpha key has to hold over the whole
  // gradient, which is why both ends are expected at 0.5.
  red["trail"] = Json::parse(R"({ "colorKeys": [ { "color": "#0000FF", "time": 1 }, { "color": "#FF0000", "time": 0 } ],
                                  "alphaKeys": [ { "alpha": 0.5, "time": 0 } ] })");
  document["colorPresets"][0]["UIColor"] = "#000000";
  const ThemeLoadResult result = LoadThemeFromText("theme.json", document.dump());
  ASSERT_TRUE(result.ok()) << Joined(result.problems);
  // The dump writes its keys alphabetically, Blue before Red, so finding Red at index 0 shows that
  // presets are placed by ItemType and not by their order in the text.
  const ThemePreset& preset = result.theme->themePresets[0];
  EXPECT_EQ(preset.beadColor, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
  EXPECT_EQ(preset.beadSprite, "bead_custom");
  // Keys written out of order are sorted by time.
  EXPECT_EQ(preset.trail.Evaluate(0.0f), (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(preset.trail.Evaluate(1.0f), (engine::Color{0, 0, 1, 0.5f}));
  // Six digits leave the alpha out, which then counts as fully opaque.
  EXPECT_EQ(result.theme->colorPresets[0].UIColor, (engine::Color{0, 0, 0, 1}));
}

struct BadTheme {
  std::string name;
  // Applied to the shipped theme.
  std::function<void(Json&)> change;
  // The complete problem text, compared as a whole.
  std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadTheme. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadTheme& c, std::ostream* os) { *os << c.name; }

class ThemeLoaderProblemTest : public ::testing::TestWithParam<BadTheme> {};

TEST_P(ThemeLoaderProblemTest, RefusesTheThemeNamingTheFileFieldAndValue) {
  Json document = Json::parse(ShippedThemeText());
  GetParam().change(document);
  const ThemeLoadResult result = LoadThemeFromText("theme.json", document.dump());
  EXPECT_FALSE(result.theme);
  // The expected text may stand anywhere in the list, so further problems caused by the same
  // change don't fail the case.
  EXPECT_NE(std::find(result.problems.begin(), result.problems.end(), GetParam().problem), result.problems.end())
      << Joined(result.problems);
}

// A problem gives the path to the field, with dots for object members and brackets for array
// indices. A wrong value follows as JSON, so text keeps its quotes ("1") and a number has none
// (255). Assigning through operator[] creates an absent key, which is how Dummy and beadColour get
// in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeLoaderProblemTest,
    ::testing::Values(
        BadTheme{"MissingDiskColour", [](Json& d) { d["themePresets"].erase("Cyan"); },
                 "theme.json: themePresets.Cyan: missing"},
        BadTheme{"MissingBeadColour", [](Json& d) { d["themePresets"]["Blue"].erase("beadColor"); },
                 "theme.json: themePresets.Blue.beadColor: missing"},
        BadTheme{"BadHexDigit", [](Json& d) { d["themePresets"]["Red"]["beadColor"] = "#12345G"; },
                 "theme.json: themePresets.Red.beadColor: \"#12345G\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        BadTheme{"ShortColour", [](Json& d) { d["colorPresets"][0]["UIColor"] = "#FFF"; },
                 "theme.json: colorPresets[0].UIColor: \"#FFF\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        BadTheme{"ColourAsNumber", [](Json& d) { d["themePresets"]["Pink"]["beadColor"] = 255; },
                 "theme.json: themePresets.Pink.beadColor: 255 is not a colour (#RRGGBB or #RRGGBBAA)"},
        BadTheme{"KeyColourWithoutHash",
                 [](Json& d) { d["themePresets"]["Green"]["trailFlakes"]["colorKeys"][0]["color"] = "FFFFFF"; },
                 "theme.json: themePresets.Green.trailFlakes.colorKeys[0].color: \"FFFFFF\" is not a colour "
                 "(#RRGGBB or #RRGGBBAA)"},
        BadTheme{"KeyTimePastTheEnd", [](Json& d) { d["themePresets"]["Red"]["trail"]["colorKeys"][1]["time"] = 1.5; },
                 "theme.json: themePresets.Red.trail.colorKeys[1].time: 1.5 is outside 0..1"},
        BadTheme{"AlphaAsText", [](Json& d) { d["themePresets"]["Orange"]["glowGradient"]["alphaKeys"][0]["alpha"] = "1"; },
                 "theme.json: themePresets.Orange.glowGradient.alphaKeys[0].alpha: \"1\" is not a number"},
        BadTheme{"GradientWithoutColourKeys",
                 [](Json& d) { d["themePresets"]["Yellow"]["ringGradient"]["colorKeys"] = Json::array(); },
                 "theme.json: themePresets.Yellow.ringGradient.colorKeys: [] is empty, at least one entry is needed"},
        BadTheme{"NoColourPreset", [](Json& d) { d["colorPresets"] = Json::array(); },
                 "theme.json: colorPresets: [] is empty, at least one entry is needed"},
        BadTheme{"PresetForNoDiskColour", [](Json& d) { d["themePresets"]["Dummy"] = d["themePresets"]["Red"]; },
                 "theme.json: themePresets.Dummy: unknown field, not a disk colour (Red to DarkBlue)"},
        BadTheme{"MisspeltField", [](Json& d) { d["themePresets"]["DarkBlue"]["beadColour"] = "#000000"; },
                 "theme.json: themePresets.DarkBlue.beadColour: unknown field"},
        BadTheme{"EmptySpriteName", [](Json& d) { d["baseShadows"][0] = ""; },
                 "theme.json: baseShadows[0]: \"\" is not a name (a non-empty string)"}));

TEST(ThemeLoader, ReportsASyntaxErrorWithItsPlaceAndAMissingFileByItsPath) {
  // The comma straight after the brace on the second line is where parsing has to stop.
  const ThemeLoadResult broken = LoadThemeFromText("theme.json", "{\n  \"themePresets\": {,\n}");
  ASSERT_EQ(broken.problems.size(), 1u);
  // rfind with position 0 tests only for a prefix, so the column number is left open.
  EXPECT_EQ(broken.problems[0].rfind("theme.json: line 2, column ", 0), 0u) << broken.problems[0];
  EXPECT_FALSE(broken.theme);

  const ThemeLoadResult missing = LoadThemeFile("/nonexistent/theme.json");
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_EQ(missing.problems[0], "/nonexistent/theme.json: no such file");
}

}  // namespace
}  // namespace tenstack
