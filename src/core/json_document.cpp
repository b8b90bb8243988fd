#include "core/json_document.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <set>
#include <utility>

#include "core/json_field_reader.hpp"

namespace tenstack {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxParseMessageBytes = 160;

// Replays a document that failed to parse, to learn where the parser stopped: the exception of an
// overflowing number carries no position.
class ParseErrorLocator final : public nlohmann::json_sax<Json> {
 public:
  std::size_t bytesRead = 0;
  std::string message;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const Json::exception& error) override {
    bytesRead = position;
    message = error.what();
    return false;
  }
};

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The parser counts the bytes it has read, the offending one included; columns count characters.
TextPosition PositionOfLastByteRead(std::string_view text, std::size_t bytesRead) {
  const std::size_t offending = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
  const std::string_view before = text.substr(0, offending);
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  TextPosition position;
  position.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  position.column = 1 + static_cast<std::size_t>(std::count_if(
                            before.begin() + static_cast<std::ptrdiff_t>(lineStart), before.end(),
                            [](char c) { return !IsUtf8Continuation(c); }));
  return position;
}

// The parser's message without its own prefix and position (its column is not reliable), cut
// short and reduced to printable ASCII: it quotes the bytes it read, whatever they were.
std::string PrintableParseMessage(std::string_view what) {
  if (what.starts_with('[') && what.find("] ") != std::string_view::npos)
    what.remove_prefix(what.find("] ") + 2);
  if (what.starts_with("parse error") && what.find(": ") != std::string_view::npos)
    what.remove_prefix(what.find(": ") + 2);
  std::string printable;
  for (const char c : what) {
    if (printable.size() >= kMaxParseMessageBytes) {
      printable += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      printable += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 0x0F];
    }
  }
  return printable;
}

std::string DescribeParseError(std::string_view fileName, std::string_view text,
                               std::string_view parserMessage) {
  ParseErrorLocator locator;
  locator.message = parserMessage;
  Json::sax_parse(text, &locator);
  const TextPosition position = PositionOfLastByteRead(text, locator.bytesRead);
  return std::string(fileName) + ": line " + std::to_string(position.line) + ", column " +
         std::to_string(position.column) + ": " + PrintableParseMessage(locator.message);
}

// Follows the parser's events to know, at every key, the path to it and the keys already seen in
// the same object.
class DuplicateKeyFinder {
 public:
  bool operator()(int /*depth*/, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        Open(true);
        break;
      case Json::parse_event_t::array_start:
        Open(false);
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        frames_.pop_back();
        break;
      case Json::parse_event_t::key:
        SeeKey(parsed.get<std::string>());
        break;
      case Json::parse_event_t::value:
        CountElement();
        break;
    }
    // Every value is kept: duplicates are only reported.
    return true;
  }

  std::vector<std::string> duplicates;

 private:
  struct Frame {
    bool isObject = false;
    // The current member's key, or the current element's index.
    std::string key;
    std::size_t index = 0;
    std::size_t elements = 0;
    std::set<std::string> keys;
  };

  void Open(bool isObject) {
    CountElement();
    frames_.emplace_back();
    frames_.back().isObject = isObject;
  }

  void CountElement() {
    if (frames_.empty() || frames_.back().isObject) return;
    frames_.back().index = frames_.back().elements++;
  }

  void SeeKey(std::string key) {
    Frame& object = frames_.back();
    object.key = key;
    if (!object.keys.insert(std::move(key)).second) duplicates.push_back(CurrentPath());
  }

  std::string CurrentPath() const {
    std::string path;
    for (const Frame& frame : frames_) {
      path = frame.isObject ? JsonFieldReader::FieldPath(path, frame.key)
                            : JsonFieldReader::ElementPath(path, frame.index);
    }
    return path;
  }

  std::vector<Frame> frames_;
};

// The parser takes a NUL byte for the end of the text and would accept whatever follows it. JSON allows
// none anywhere: outside strings only whitespace may stand between values, and inside them control
// characters are written escaped.
std::optional<std::string> DescribeNulByte(std::string_view fileName, std::string_view text) {
  const std::size_t offset = text.find('\0');
  if (offset == std::string_view::npos) return std::nullopt;
  const TextPosition position = PositionOfLastByteRead(text, offset + 1);
  return std::string(fileName) + ": line " + std::to_string(position.line) + ", column " +
         std::to_string(position.column) + ": a NUL byte, which JSON text may not hold";
}

}  // namespace

JsonDocument ParseJsonDocument(std::string_view fileName, std::string_view text) {
  JsonDocument document;
  if (std::optional<std::string> nul = DescribeNulByte(fileName, text)) {
    document.problems.push_back(std::move(*nul));
    return document;
  }
  DuplicateKeyFinder finder;
  try {
    Json value = Json::parse(text, [&finder](int depth, Json::parse_event_t event, Json& parsed) {
      return finder(depth, event, parsed);
    });
    // Reported through a field reader for its cap on the number of lines.
    JsonFieldReader reader{std::string(fileName)};
    for (const std::string& field : finder.duplicates) reader.Report(field, "written twice");
    document.problems = reader.TakeProblems();
    if (document.problems.empty()) document.value = std::move(value);
  } catch (const Json::exception& error) {
    document.problems.push_back(DescribeParseError(fileName, text, error.what()));
  }
  return document;
}

}  // namespace tenstack
