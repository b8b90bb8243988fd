#pragma once
// Text with colour tags, as labels on the canvas and in the world show it: "<color=#RRGGBB>" (or
// "#RRGGBBAA") starts a colour, "</color>" returns to the colour outside it. Tags nest; an unclosed tag
// colours the text to its end; a closing tag with nothing open is dropped; anything else that looks like a
// tag is shown as it stands.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A stretch of text in one colour; no colour means the label's own.
struct TextRun {
  std::string text;
  std::optional<Color> color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A tag's colour faded by the label's alpha, so fading a label fades its coloured words with it.
Color RunColor(const TextRun& run, const Color& labelColor);

class RichText {
 public:
  RichText() = default;
  explicit RichText(std::string text);
  // Takes the text, unless it is the one held already; returns whether it took it.
  bool Set(std::string text);

  const std::string& text() const { return text_; }
  // The text without its tags, split where the colour changes; empty runs are left out.
  const std::vector<TextRun>& runs() const { return runs_; }
  // The text as shown, without tags.
  std::string VisibleText() const;

 private:
  std::string text_;
  std::vector<TextRun> runs_;
};

}  // namespace engine
