/*
 * Turns text with colour tags into runs of one colour each. A single pass asks at every position
 * whether an opening or a closing tag starts there and otherwise takes one character as plain
 * text. Open colours sit on a stack, so a closing tag brings back the colour outside it. Setting a
 * different text parses it again, which keeps the held text and its runs in step.
 */
#include "engine/rich_text.hpp"

#include <cstddef>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kOpenPrefix = "<color=#";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs two characters, which the length check in ParseHexColor ensures. "80" gives 8 * 16 + 0 =
// 128, so about 0.502.
std::optional<float> HexByte(std::string_view two) {
  int high = HexDigit(two[0]);
  int low = HexDigit(two[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<float>(high * 16 + low) / 255.0f;
}

// Reads "RRGGBB" or "RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  Color color;
  float* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // Six digits fill three channels and leave alpha as Color starts it; eight fill all four.
  for (std::size_t i = 0; i * 2 < hex.size(); ++i) {
    auto value = HexByte(hex.substr(i * 2, 2));
    if (!value) return std::nullopt;
    *channels[i] = *value;
  }
  return color;
}

struct OpenTag {
  std::size_t length;
  Color color;
};

std::optional<OpenTag> MatchOpenTag(std::string_view rest) {
  if (!rest.starts_with(kOpenPrefix)) return std::nullopt;
  std::size_t end = rest.find('>', kOpenPrefix.size());
  if (end == std::string_view::npos) return std::nullopt;
  auto color = ParseHexColor(rest.substr(kOpenPrefix.size(), end - kOpenPrefix.size()));
  if (!color) return std::nullopt;
  // The length counts the whole tag from its "<": in "<color=#FF0000>" the ">" is at 14, so 15
  // characters are skipped.
  return OpenTag{end + 1, *color};
}

class RunBuilder {
 public:
  void Append(char c) { pending_ += c; }
  void Push(const Color& color) {
    // Text gathered so far belongs to the old colour, so it must become a run before the stack
    // changes.
    Flush();
    colors_.push_back(color);
  }
  void Pop() {
    Flush();
    if (!colors_.empty()) colors_.pop_back();
  }
  std::vector<TextRun> Finish() {
    Flush();
    return std::move(runs_);
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    std::optional<Color> color;
    if (!colors_.empty()) color = colors_.back();
    // A tag pair that changes nothing (an inner tag of the outer colour, a stray close) leaves one run.
    if (!runs_.empty() && runs_.back().color == color)
      runs_.back().text += pending_;
    else
      runs_.push_back({std::move(pending_), color});
    // The text may have been moved out, which leaves the string in an unspecified state; clearing
    // makes it empty for the next run.
    pending_.clear();
  }

  std::vector<TextRun> runs_;
  std::vector<Color> colors_;
  std::string pending_;
};

std::vector<TextRun> ParseRuns(std::string_view text) {
  RunBuilder builder;
  std::size_t i = 0;
  while (i < text.size()) {
    std::string_view rest = text.substr(i);
    if (auto tag = MatchOpenTag(rest)) {
      builder.Push(tag->color);
      i += tag->length;
    } else if (rest.starts_with(kClose)) {
      builder.Pop();
      i += kClose.size();
    } else {
      // A malformed tag lands here too: its "<" is kept as text and the scan goes on from the next
      // character.
      builder.Append(text[i]);
      ++i;
    }
  }
  return builder.Finish();
}

}  // namespace

Color RunColor(const TextRun& run, const Color& labelColor) {
  if (!run.color) return labelColor;
  Color color = *run.color;
  // A tag alpha of 0.8 under a label alpha of 0.5 gives 0.4.
  color.a *= labelColor.a;
  return color;
}

// Parses the member, since the parameter has been moved from by then; this relies on text_ being
// declared before runs_.
RichText::RichText(std::string text) : text_(std::move(text)), runs_(ParseRuns(text_)) {}

bool RichText::Set(std::string text) {
  if (text == text_) return false;
  text_ = std::move(text);
  runs_ = ParseRuns(text_);
  return true;
}

std::string RichText::VisibleText() const {
  std::string visible;
  for (const TextRun& run : runs_) visible += run.text;
  return visible;
}

}  // namespace engine
