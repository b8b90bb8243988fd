/*
 * Asks fontconfig for faces near the wanted font, filters its sorted list by format, style and
 * character coverage, and returns the paths of those that pass. One call loads its own
 * configuration, builds a query pattern and a set of needed characters, sorts, then walks the
 * result; nothing is kept between calls. The small deleters let unique_ptr release fontconfig's C
 * objects on each early return.
 */
#include "render/system_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace render {

namespace {
struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetFree {
  void operator()(FcCharSet* chars) const { FcCharSetDestroy(chars); }
};
struct FontSetFree {
  void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct ConfigFree {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

int IntOf(FcPattern* font, const char* name, int otherwise) {
  int value = otherwise;
  return FcPatternGetInteger(font, name, 0, &value) == FcResultMatch ? value : otherwise;
}

// The string fontconfig hands out belongs to the pattern, so it is copied; a missing property
// gives an empty string.
std::string StringOf(FcPattern* font, const char* name) {
  FcChar8* value = nullptr;
  return FcPatternGetString(font, name, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

// stb_truetype draws TrueType outlines and OpenType's CFF ones; bitmap and Type 1 faces are passed over,
// as are italics, light faces and monospaced ones, which the game's labels were not laid out for.
bool Suits(FcPattern* font, const FcCharSet* needed) {
  const std::string format = StringOf(font, FC_FONTFORMAT);
  if (format != "TrueType" && format != "CFF") return false;
  // A face with no weight recorded counts as 0 and is refused, while one without slant or spacing
  // passes as upright and proportional.
  if (IntOf(font, FC_WEIGHT, 0) < FC_WEIGHT_BOLD || IntOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ||
      IntOf(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO)
    return false;
  // `held` stays the pattern's own and must not be freed. An empty `needed` is a subset of every
  // set, so it rules out no face.
  FcCharSet* held = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &held) == FcResultMatch && FcCharSetIsSubset(needed, held);
}
}  // namespace

std::vector<std::string> SystemFontFiles(std::u32string_view needed, std::size_t most) {
  std::vector<std::string> files;
  const std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
  if (!config) return files;
  const std::string wanted(kWantedFont);
  const std::unique_ptr<FcPattern, PatternFree> pattern(FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str())));
  const std::unique_ptr<FcCharSet, CharSetFree> chars(FcCharSetCreate());
  if (!pattern || !chars) return files;
  for (char32_t c : needed) FcCharSetAddChar(chars.get(), static_cast<FcChar32>(c));
  // After the wanted family, any sans-serif face rather than the configuration's default (often a serif).
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  // fontconfig needs both substitutions, in this order, before the pattern is used for sorting.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // FcFalse keeps faces that add no new characters; trimming could drop a bold face because an
  // unsuitable one before it covers the same letters.
  const std::unique_ptr<FcFontSet, FontSetFree> sorted(FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return files;
  for (int i = 0; i < sorted->nfont && files.size() < most; ++i) {
    FcPattern* font = sorted->fonts[i];
    if (!Suits(font, chars.get())) continue;
    std::string file = StringOf(font, FC_FILE);
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace render
