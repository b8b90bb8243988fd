/*
 * Turns the text of a theme file into a Theme, or into a list of problems. LoadThemeFile reads the
 * file and passes its text to LoadThemeFromText, which gives ReadJsonDocument the function
 * ReadTheme to build the theme; from there one function per kind of value works down the tree.
 * They share one JsonFieldReader, which collects the problems, and signal failure with an empty
 * optional. Siblings are mostly read before any of them is tested, so one run can report several
 * mistakes.
 */
#include "effects/theme_loader.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/content_location.hpp"
#include "core/enums.hpp"
#include "core/json_document.hpp"
#include "core/json_field_reader.hpp"

namespace tenstack {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Pairs a JSON key with the ThemePreset member it fills, so that ReadThemePreset can read all
// gradients in one loop.
struct GradientField {
  std::string_view key;
  engine::Gradient ThemePreset::*member;
};
// A new gradient needs its entry here and its key in the Record list of ReadThemePreset; the array
// size must grow with it.
constexpr std::array<GradientField, 6> kPresetGradients{{
    {"centralOrbGradient", &ThemePreset::centralOrbGradient},
    {"ringGradient", &ThemePreset::ringGradient},
    {"sparkleTrailGradient", &ThemePreset::sparkleTrailGradient},
    {"glowGradient", &ThemePreset::glowGradient},
    {"trail", &ThemePreset::trail},
    {"trailFlakes", &ThemePreset::trailFlakes},
}};

struct ColourField {
  std::string_view key;
  engine::Color ColorPreset::*member;
};
// These keys must match the Record list in ReadColourPreset.
constexpr std::array<ColourField, 4> kColourPresetColours{{
    {"lightBaseShapeColor", &ColorPreset::lightBaseShapeColor},
    {"darkBaseShapeColor", &ColorPreset::darkBaseShapeColor},
    {"backgroundColor", &ColorPreset::backgroundColor},
    {"UIColor", &ColorPreset::UIColor},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" (opaque) or "#RRGGBBAA".
std::optional<engine::Color> ParseHexColour(std::string_view text) {
  // The length is tested first, so text[0] is never read from an empty string, and the loop below
  // always finds whole pairs.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha keeps this 1 when the text has only six digits.
  std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; 2 * i + 1 < text.size(); ++i) {
    const int high = HexDigit(text[2 * i + 1]);
    const int low = HexDigit(text[2 * i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // In "#E8383D" the first pair is E8, 14 * 16 + 8 = 232, giving a red of 232 / 255, about 0.91.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<engine::Color> ReadColour(JsonFieldReader& reader, const Json& object, std::string_view field,
                                        std::string_view key) {
  const Json* value = reader.Member(object, field, key);
  if (value == nullptr) return std::nullopt;
  std::optional<engine::Color> colour;
  // A value that is not a string leaves colour empty and so gets the same report as a malformed
  // one.
  if (value->is_string()) colour = ParseHexColour(value->get_ref<const std::string&>());
  if (!colour)
    reader.Report(JsonFieldReader::FieldPath(field, key),
                  JsonFieldReader::Excerpt(*value) + " is not a colour (#RRGGBB or #RRGGBBAA)");
  return colour;
}

// A key time or an alpha.
std::optional<float> ReadFraction(JsonFieldReader& reader, const Json& object, std::string_view field,
                                  std::string_view key) {
  const Json* value = reader.Member(object, field, key);
  if (value == nullptr) return std::nullopt;
  const std::string path = JsonFieldReader::FieldPath(field, key);
  if (!value->is_number()) {
    reader.Report(path, JsonFieldReader::Excerpt(*value) + " is not a number");
    return std::nullopt;
  }
  // Checked as a double, since narrowing first would round 1.00000001 to 1 and let it pass.
  const double number = value->get<double>();
  if (!(number >= 0.0 && number <= 1.0)) {
    reader.Report(path, JsonFieldReader::Excerpt(*value) + " is outside 0..1");
    return std::nullopt;
  }
  return static_cast<float>(number);
}

// The name of a sprite or texture of the content.
std::optional<std::string> ReadName(JsonFieldReader& reader, const Json& value, const std::string& field) {
  // The type test comes first because get_ref throws on a value that is not a string.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    reader.Report(field, JsonFieldReader::Excerpt(value) + " is not a name (a non-empty string)");
    return std::nullopt;
  }
  return value.get<std::string>();
}

// Every element of the array `key`, as JsonFieldReader::ArrayElements reads them, and nothing for an
// empty array either.
template <typename T, typename ReadElement>
std::optional<std::vector<T>> ReadNonEmpty(JsonFieldReader& reader, const Json& object, std::string_view field,
                                           std::string_view key, ReadElement readElement) {
  std::optional<std::vector<T>> elements = reader.ArrayElements<T>(object, field, key, readElement);
  // No value at all is passed on without a report from here; only an array that was read and is
  // empty gets one.
  if (elements && elements->empty()) {
    reader.Report(JsonFieldReader::FieldPath(field, key), "[] is empty, at least one entry is needed");
    return std::nullopt;
  }
  return elements;
}

std::optional<engine::Gradient> ReadGradient(JsonFieldReader& reader, const Json& object, std::string_view field,
                                             std::string_view key) {
  const Json* value = reader.Member(object, field, key);
  const std::string path = JsonFieldReader::FieldPath(field, key);
  if (value == nullptr || !reader.Record(*value, path, {"colorKeys", "alphaKeys"})) return std::nullopt;
  // Both key lists are read before either is tested, so a mistake in the colour keys does not hide
  // one in the alpha keys.
  auto colourKeys = ReadNonEmpty<engine::GradientColorKey>(
      reader, *value, path, "colorKeys",
      [](JsonFieldReader& reader, const Json& entry, const std::string& at) -> std::optional<engine::GradientColorKey> {
        if (!reader.Record(entry, at, {"color", "time"})) return std::nullopt;
        const auto colour = ReadColour(reader, entry, at, "color");
        const auto time = ReadFraction(reader, entry, at, "time");
        if (!colour || !time) return std::nullopt;
        return engine::GradientColorKey{*colour, *time};
      });
  auto alphaKeys = ReadNonEmpty<engine::GradientAlphaKey>(
      reader, *value, path, "alphaKeys",
      [](JsonFieldReader& reader, const Json& entry, const std::string& at) -> std::optional<engine::GradientAlphaKey> {
        if (!reader.Record(entry, at, {"alpha", "time"})) return std::nullopt;
        const auto alpha = ReadFraction(reader, entry, at, "alpha");
        const auto time = ReadFraction(reader, entry, at, "time");
        if (!alpha || !time) return std::nullopt;
        return engine::GradientAlphaKey{*alpha, *time};
      });
  if (!colourKeys || !alphaKeys) return std::nullopt;
  return engine::Gradient(std::move(*colourKeys), std::move(*alphaKeys));
}

std::optional<ThemePreset> ReadThemePreset(JsonFieldReader& reader, const Json& value, const std::string& field) {
  if (!reader.Record(value, field,
                     {"beadColor", "beadSprite", "centralOrbGradient", "ringGradient", "sparkleTrailGradient",
                      "glowGradient", "trail", "trailFlakes"}))
    return std::nullopt;
  ThemePreset preset;
  const auto beadColour = ReadColour(reader, value, field, "beadColor");
  const Json* sprite = reader.Member(value, field, "beadSprite");
  const auto beadSprite =
      sprite ? ReadName(reader, *sprite, JsonFieldReader::FieldPath(field, "beadSprite")) : std::nullopt;
  // Gradients are still read after a bad colour or sprite name, so their problems are reported in
  // the same run.
  bool good = beadColour && beadSprite;
  if (good) {
    preset.beadColor = *beadColour;
    preset.beadSprite = *beadSprite;
  }
  for (const GradientField& gradientField : kPresetGradients) {
    std::optional<engine::Gradient> gradient = ReadGradient(reader, value, field, gradientField.key);
    if (gradient) {
      preset.*gradientField.member = std::move(*gradient);
    } else {
      good = false;
    }
  }
  if (!good) return std::nullopt;
  return preset;
}

// Keyed by disk colour name; every disk colour needs its preset.
std::optional<std::vector<ThemePreset>> ReadThemePresets(JsonFieldReader& reader, const Json& document) {
  constexpr std::string_view kField = "themePresets";
  const Json* presets = reader.Member(document, "", kField);
  if (presets == nullptr) return std::nullopt;
  if (!presets->is_object()) {
    reader.Report(kField, JsonFieldReader::Excerpt(*presets) + " is not an object");
    return std::nullopt;
  }
  // An unknown key is only reported here; HasProblems in ReadTheme is what refuses the theme for
  // it.
  for (const auto& [key, entry] : presets->items()) {
    const std::optional<ItemType> colour = ItemTypeFromName(key);
    if (!colour || !IsDiskColour(*colour))
      reader.Report(JsonFieldReader::FieldPath(kField, key), "unknown field, not a disk colour (Red to DarkBlue)");
  }
  std::vector<ThemePreset> result;
  // Goes by ItemType value, not by the order in the file, because ThemeManager::Preset indexes the
  // result with that value.
  for (int i = 0; i < kDiskColourCount; ++i) {
    const std::string_view name = ItemTypeName(static_cast<ItemType>(i));
    const Json* entry = reader.Member(*presets, kField, name);
    if (entry == nullptr) continue;
    if (std::optional<ThemePreset> preset = ReadThemePreset(reader, *entry, JsonFieldReader::FieldPath(kField, name)))
      result.push_back(std::move(*preset));
  }
  // A skipped colour would shift every later preset down by one, so an incomplete list is never
  // returned.
  if (result.size() != static_cast<std::size_t>(kDiskColourCount)) return std::nullopt;
  return result;
}

std::optional<ColorPreset> ReadColourPreset(JsonFieldReader& reader, const Json& value, const std::string& field) {
  if (!reader.Record(value, field, {"lightBaseShapeColor", "darkBaseShapeColor", "backgroundColor", "UIColor"}))
    return std::nullopt;
  ColorPreset preset;
  bool good = true;
  for (const ColourField& colourField : kColourPresetColours) {
    const std::optional<engine::Color> colour = ReadColour(reader, value, field, colourField.key);
    if (colour) {
      preset.*colourField.member = *colour;
    } else {
      good = false;
    }
  }
  if (!good) return std::nullopt;
  return preset;
}

std::optional<Theme> ReadTheme(JsonFieldReader& reader, const Json& document) {
  if (!reader.Record(document, "", {"themePresets", "colorPresets", "baseCornerSprites", "baseShadows"}))
    return std::nullopt;
  auto themePresets = ReadThemePresets(reader, document);
  // Colour presets need at least one entry, as entry 0 is the one in use; the two sprite lists
  // below go without that demand.
  auto colorPresets = ReadNonEmpty<ColorPreset>(reader, document, "", "colorPresets", ReadColourPreset);
  auto baseCornerSprites = reader.ArrayElements<std::string>(document, "", "baseCornerSprites", ReadName);
  auto baseShadows = reader.ArrayElements<std::string>(document, "", "baseShadows", ReadName);
  // Unknown fields were reported without stopping the reading.
  if (!themePresets || !colorPresets || !baseCornerSprites || !baseShadows || reader.HasProblems())
    return std::nullopt;
  // Follows the member order of Theme; the two sprite lists have the same type, so the compiler
  // would not notice them swapped.
  return Theme{std::move(*themePresets), std::move(*colorPresets), std::move(*baseCornerSprites),
               std::move(*baseShadows)};
}

// For failures before any JSON is read: theme stays empty and the one problem makes ok() false.
ThemeLoadResult Refused(std::string problem) {
  ThemeLoadResult result;
  result.problems.push_back(std::move(problem));
  return result;
}

}  // namespace

ThemeLoadResult LoadThemeFromText(std::string_view fileName, std::string_view text) {
  ThemeLoadResult result;
  result.theme = ReadJsonDocument(fileName, text, result.problems, ReadTheme);
  return result;
}

// Problems with the file itself name the full path, those in its content are given only the file
// name.
ThemeLoadResult LoadThemeFile(const fs::path& path) {
  const std::string name = path.filename().string();
  std::error_code error;
  // The error_code overload returns false on failure instead of throwing; a directory is turned
  // away here as well.
  if (!fs::is_regular_file(path, error)) return Refused(path.string() + ": no such file");
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Tested after the read, because bad() can only show a read error once the read has happened; an
  // unopened file just yields empty text first.
  if (!file.is_open() || file.bad()) return Refused(path.string() + ": cannot be read");
  return LoadThemeFromText(name, text);
}

fs::path DefaultThemePath() {
  const fs::path content = ShippedContentDirectory();
  // An empty directory stays empty; appending to it would give the relative path theme.json,
  // looked up in the working directory.
  return content.empty() ? content : content / "theme.json";
}

}  // namespace tenstack
