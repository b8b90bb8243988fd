#pragma once
// A TrueType font whose glyphs are kept in the texture atlas as signed distance fields: one bake serves
// every size, and the shader draws edges and outlines crisply from it. Glyphs are baked when first used.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"
#include "engine/result.hpp"
#include "render/bitmap.hpp"
#include "render/texture_atlas.hpp"

struct stbtt_fontinfo;

namespace render {

struct Glyph {
  AtlasRegion region;
  // The picture's top-left corner from the pen on the baseline and its size, in em units (y up).
  engine::Vec2 offset{0, 0};
  engine::Vec2 size{0, 0};
  float advance = 0.0f;
  bool visible = false;
};

class Font {
 public:
  // Pixels per em of the baked fields, and how far they reach beyond the outline.
  static constexpr float kBakeEm = 48.0f;
  static constexpr int kFieldPadding = 8;
  // Field values at the outline and their fall per baked pixel, as stored in the atlas (0-255).
  static constexpr int kEdgeValue = 160;
  static constexpr float kValuePerPixel = 20.0f;

  // The first file of the list that is a font, and a warning naming each file passed over before it as
  // not a font ("a.ttf: not a TrueType font; b.ttf is drawn instead"), empty when the first was taken.
  struct Loaded {
    std::unique_ptr<Font> font;
    std::string passedOver;
  };
  // Fails when no file of the list is a font, naming each file that is not one, or saying that no file
  // of the list was found.
  static engine::Result<Loaded> Load(const std::vector<std::string>& paths, TextureAtlas& atlas);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Characters the font lacks show as a question mark.
  const Glyph& GetGlyph(char32_t codepoint);
  bool HasGlyph(char32_t codepoint) const;
  // Whether GetGlyph would find the character baked already.
  bool HasBaked(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  // In em units.
  float Kerning(char32_t left, char32_t right) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The text drawn plainly in white, `pixelHeight` pixels per em, with a dark outline `outline` pixels
  // wide, for sprites that show a number.
  Bitmap Rasterize(std::string_view text, float pixelHeight, float outline);

 private:
  Font(std::vector<unsigned char> data, TextureAtlas& atlas);
  Glyph Bake(int glyphIndex);

  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  TextureAtlas& atlas_;
  float bakeScale_ = 1.0f;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
  std::unordered_map<char32_t, Glyph> glyphs_;
  mutable std::unordered_map<std::uint64_t, float> kerning_;
};

}  // namespace render
