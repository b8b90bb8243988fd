/*
 * Checks that theme JSON either becomes a complete theme or is refused with lines naming the file,
 * the field and the value. The tests that edit a theme parse the shipped text, change the document
 * and hand its dump back to the loader, so the input differs from a valid theme only where the
 * test says so. They therefore rely on the shipped theme being valid and holding the fields they
 * touch. Refusals are a table of changes and expected lines run by one parameterised test, while a
 * syntax error and an absent file are tested apart, since no parsed document can express them.
 */
#include "effects/theme_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

std::string ShippedThemeText() {
  // A file that can't be opened gives an empty string here, on which Json::parse in the callers
  // throws instead of testing an empty theme.
  std::ifstream file(DefaultThemePath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Used as the message of failed assertions, so the loader's own complaints show up in the test
// log.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ShippedTheme, LoadsWithoutProblemsAndItsBeadColoursAreTheDiskColours) {
  const ThemeLoadResult result = LoadThemeFile(DefaultThemePath());
  // Both assertions must stop the test, because the optional theme is dereferenced right after
  // them.
  ASSERT_TRUE(result.ok()) << Joined(result.problems);
  ASSERT_TRUE(result.theme);
  const Theme& theme = *result.theme;
  ASSERT_EQ(theme.themePresets.size(), static_cast<std::size_t>(kDiskColourCount));
  // Presets are looked up by the number of their ItemType, so entry i has to hold the colour of
  // disk colour i; two swapped presets would fail here.
  for (int i = 0; i < kDiskColourCount; ++i)
    EXPECT_EQ(theme.themePresets[static_cast<std::size_t>(i)].beadColor,
              scenes::kDiskColours[static_cast<std::size_t>(i)])
        << ItemTypeName(static_cast<ItemType>(i));
  EXPECT_FALSE(theme.colorPresets.empty());
}

TEST(ThemeLoader, ReadsColoursKeysAndNamesAsWritten) {
  Json document = Json::parse(ShippedThemeText());
  Json& red = document["themePresets"]["Red"];
  // Eight lower-case digits: ff is 1, 80 is 128/255, 00 is 0, and the last pair, 40, is an alpha
  // of 64/255.
  red["beadColor"] = "#ff800040";
  red["beadSprite"] = "bead_custom";
  // Blue at time 1 is written before red at time 0, and the only alpha key stands at time 0.
  red["trail"] = Json::parse(R"({ "colorKeys": [ { "color": "#0000FF", "time": 1 }, { "color": "#FF0000", "time": 0 } ],
                                  "alphaKeys": [ { "alpha": 0.5, "time": 0 } ] })");
  // Six digits carry no alpha, so the colour has to come out opaque.
  document["colorPresets"][0]["UIColor"] = "#000000";
  const ThemeLoadResult result = LoadThemeFromText("theme.json", document.dump());
  ASSERT_TRUE(result.ok()) << Joined(result.problems);
  const ThemePreset& preset = result.theme->themePresets[0];
  EXPECT_EQ(preset.beadColor, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
  EXPECT_EQ(preset.beadSprite, "bead_custom");
  // Keys written out of order are sorted by time.
  EXPECT_EQ(preset.trail.Evaluate(0.0f), (engine::Color{1, 0, 0, 0.5f}));
  // The single alpha key holds over the whole gradient, so alpha is still 0.5 at the far end.
  EXPECT_EQ(preset.trail.Evaluate(1.0f), (engine::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(result.theme->colorPresets[0].UIColor, (engine::Color{0, 0, 0, 1}));
}

struct BadTheme {
  std::string name;
  // Applied to the shipped theme.
  std::function<void(Json&)> change;
  // The whole line as the loader reports it, so path, value and wording all count.
  std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadTheme; without it a failing case would be printed as raw bytes.
void PrintTo(const BadTheme& c, std::ostream* os) { *os << c.name; }

class ThemeLoaderProblemTest : public ::testing::TestWithParam<BadTheme> {};

TEST_P(ThemeLoaderProblemTest, RefusesTheThemeNamingTheFileFieldAndValue) {
  // Parsed afresh for each case, so one case's change can't leak into the next.
  Json document = Json::parse(ShippedThemeText());
  GetParam().change(document);
  const ThemeLoadResult result = LoadThemeFromText("theme.json", document.dump());
  // One bad field is enough to get no theme at all.
  EXPECT_FALSE(result.theme);
  // The expected line only has to be among the problems, so a change may cause others too.
  EXPECT_NE(std::find(result.problems.begin(), result.problems.end(), GetParam().problem), result.problems.end())
      << Joined(result.problems);
}

// Values are quoted as JSON writes them: text keeps its quotes, the number 255 stands bare and an
// empty array shows as []. In paths, object fields follow a dot and array entries use a bracketed
// index, as in colorKeys[0].color.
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
  const ThemeLoadResult broken = LoadThemeFromText("theme.json", "{\n  \"themePresets\": {,\n}");
  ASSERT_EQ(broken.problems.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test that
  // leaves the column and the parser's wording open.
  EXPECT_EQ(broken.problems[0].rfind("theme.json: line 2, column ", 0), 0u) << broken.problems[0];
  EXPECT_FALSE(broken.theme);

  // An absent file comes back as a problem in the result, like bad content, and not as an
  // exception.
  const ThemeLoadResult missing = LoadThemeFile("/nonexistent/theme.json");
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_EQ(missing.problems[0], "/nonexistent/theme.json: no such file");
}

}  // namespace
}  // namespace tenstack
