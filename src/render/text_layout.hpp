#pragma once
// Places the glyphs of rich text in a box: lines broken at newlines and, when asked, wrapped at spaces to
// the box's width; each line aligned across the box and the block of lines aligned up and down in it.
// Layout space has y up and is measured in the units of the text's size (canvas units, world units).
#include <string_view>
#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"
#include "engine/rich_text.hpp"

namespace render {

class Font;

std::vector<char32_t> DecodeUtf8(std::string_view text);

struct GlyphQuad {
  // Corners in layout space, and the texture coordinates at each.
  engine::Vec2 min{0, 0};
  engine::Vec2 max{0, 0};
  engine::Vec2 uvMin{0, 0};
  engine::Vec2 uvMax{0, 0};
  engine::Color colour;
};

struct TextStyle {
  // The size of an em, in layout units.
  float em = 36.0f;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  // The label's colour: the colour of untagged text and the alpha of all of it.
  engine::Color colour{1, 1, 1, 1};
  bool wrap = true;
};

class TextLayout {
 public:
  // The working arrays of a layout: the decoded letters and the lines they are broken into.
  struct Letter {
    char32_t codepoint;
    engine::Color colour;
  };
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };

  // A box without area pins the text to a point: centred on it, or hanging from it by the alignment.
  static std::vector<GlyphQuad> Layout(Font& font, const std::vector<engine::TextRun>& runs, const TextStyle& style,
                                       const engine::Rect& box);
  // The same into this layout's own storage, valid until its next call. Labels are laid out every frame;
  // a layout kept from frame to frame reuses its arrays instead of making new ones for each label.
  const std::vector<GlyphQuad>& Arrange(Font& font, const std::vector<engine::TextRun>& runs, const TextStyle& style,
                                        const engine::Rect& box);

 private:
  std::vector<Letter> letters_;
  std::vector<Line> lines_;
  std::vector<GlyphQuad> quads_;
};

}  // namespace render
