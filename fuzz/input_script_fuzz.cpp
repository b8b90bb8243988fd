// Feeds any bytes to the input-script parser as the text of a --script file. The parser must never
// crash or hang. A script it refuses must be refused at its first bad line, with a one-line printable
// message that names that line; every line before it must be good. A script it accepts must hold only
// commands within the grammar's limits, each read from its own line, and each must read back the same
// when printed as a script line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_script.hpp"
#include "fuzz_check.hpp"

namespace tenstack::fuzz {
namespace {

using app::ScriptCommand;
using app::ScriptCommandKind;

constexpr std::string_view kFileName = "fuzz.txt";
// The longest message: the usage, and the bad line cut short with its control characters spelt out.
constexpr std::size_t kLongestMessage = 320;

// The lines as std::getline gives them, with a line's final carriage return dropped.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool Printable(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The command as a script line that reads back the same.
std::string Print(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommandKind::Wait: return "wait " + Number(command.seconds);
    case ScriptCommandKind::Down: return "down " + Number(command.x) + " " + Number(command.y);
    case ScriptCommandKind::Move: return "move " + Number(command.x) + " " + Number(command.y);
    case ScriptCommandKind::Up:
      return command.hasPosition ? "up " + Number(command.x) + " " + Number(command.y) : std::string("up");
    case ScriptCommandKind::Throw: return "throw " + std::to_string(command.lane);
    case ScriptCommandKind::Until:
      return std::string("until ") + app::ScriptEventName(command.event) + " " + Number(command.seconds);
    case ScriptCommandKind::Dump: return "dump " + command.path;
    case ScriptCommandKind::Screenshot: return "screenshot " + command.path;
    case ScriptCommandKind::Next: return "next";
    case ScriptCommandKind::Restart: return "restart";
    case ScriptCommandKind::Undo: return "undo";
    case ScriptCommandKind::Continue: return "continue";
  }
  Fail(__FILE__, __LINE__, "a known command kind", std::to_string(static_cast<int>(command.kind)));
}

bool Same(const ScriptCommand& a, const ScriptCommand& b) {
  return a.kind == b.kind && a.line == b.line && a.seconds == b.seconds && a.x == b.x && a.y == b.y &&
         a.hasPosition == b.hasPosition && a.lane == b.lane && a.event == b.event && a.path == b.path;
}

void CheckLimits(const ScriptCommand& command, const std::string& line) {
  switch (command.kind) {
    case ScriptCommandKind::Wait:
      FUZZ_CHECK(command.seconds >= 0 && command.seconds <= app::kMostScriptSeconds, line);
      break;
    case ScriptCommandKind::Until:
      FUZZ_CHECK(command.seconds > 0 && command.seconds <= app::kMostScriptSeconds, line);
      break;
    case ScriptCommandKind::Down:
    case ScriptCommandKind::Move:
    case ScriptCommandKind::Up:
      FUZZ_CHECK(command.hasPosition || command.kind == ScriptCommandKind::Up, line);
      FUZZ_CHECK(std::isfinite(command.x) && std::isfinite(command.y), line);
      break;
    case ScriptCommandKind::Throw:
      FUZZ_CHECK(command.lane >= 0, line);
      break;
    case ScriptCommandKind::Dump:
    case ScriptCommandKind::Screenshot:
      // A file name, one word: a NUL would cut it short where the file is opened.
      FUZZ_CHECK(!command.path.empty() && Printable(command.path) && command.path.find_first_of(" #") == std::string::npos,
                 line);
      break;
    case ScriptCommandKind::Next:
    case ScriptCommandKind::Restart:
    case ScriptCommandKind::Undo:
    case ScriptCommandKind::Continue: break;
  }
}

void CheckAccepted(const ScriptCommand& command, const std::vector<std::string>& lines) {
  FUZZ_CHECK(command.line >= 1 && command.line <= static_cast<int>(lines.size()), std::to_string(command.line));
  const std::string& line = lines[static_cast<std::size_t>(command.line - 1)];
  CheckLimits(command, line);
  const std::string printed = Print(command);
  const app::ParsedLine again = app::ParseScriptLine(printed, command.line);
  FUZZ_CHECK(again.error.empty() && again.command, printed + " <- " + line);
  FUZZ_CHECK(Same(*again.command, command), printed + " <- " + line);
}

void CheckRefused(const app::ScriptError& error, const std::vector<std::string>& lines) {
  FUZZ_CHECK(error.line >= 1 && error.line <= static_cast<int>(lines.size()), std::to_string(error.line));
  // The bounds on a script's size are refusals of their own, not of the line's words.
  if (error.line > app::kMostScriptLines) {
    FUZZ_CHECK(error.message == "a script has at most " + std::to_string(app::kMostScriptLines) + " lines", error.message);
    return;
  }
  if (lines[static_cast<std::size_t>(error.line - 1)].size() > app::kMostScriptLineBytes) {
    FUZZ_CHECK(error.message == "the line is longer than " + std::to_string(app::kMostScriptLineBytes) + " bytes",
               error.message);
    return;
  }
  FUZZ_CHECK(!error.message.empty(), "a refusal must say why");
  FUZZ_CHECK(error.message.size() <= kLongestMessage, error.message);
  FUZZ_CHECK(Printable(error.message), error.message);
  const std::string described = app::Describe(error, std::string(kFileName));
  const std::string place = std::string(kFileName) + ":" + std::to_string(error.line) + ": ";
  FUZZ_CHECK(described.starts_with(place), described);
  const app::ParsedLine bad = app::ParseScriptLine(lines[static_cast<std::size_t>(error.line - 1)], error.line);
  FUZZ_CHECK(!bad.error.empty() && !bad.command, "the line named must be bad on its own: " + error.message);
  FUZZ_CHECK(bad.error == error.message, bad.error + " / " + error.message);
}

}  // namespace
}  // namespace tenstack::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tenstack;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::istringstream in{std::string(text)};
  const app::ParsedScript script = app::ParseScript(in);
  const std::vector<std::string> lines = fuzz::Lines(text);

  // Every command comes from a line of its own, in order, and before the bad line, if any.
  const int firstBad = script.error ? script.error->line : static_cast<int>(lines.size()) + 1;
  int previous = 0;
  for (const app::ScriptCommand& command : script.commands) {
    FUZZ_CHECK(command.line > previous && command.line < firstBad, std::to_string(command.line));
    previous = command.line;
    fuzz::CheckAccepted(command, lines);
  }
  // Every line before the bad one is good, and each that holds a command gave it.
  std::size_t commandLines = 0;
  for (int line = 1; line < firstBad && line <= static_cast<int>(lines.size()); ++line) {
    const app::ParsedLine parsed = app::ParseScriptLine(lines[static_cast<std::size_t>(line - 1)], line);
    FUZZ_CHECK(parsed.error.empty(), "line " + std::to_string(line) + " before the bad one: " + parsed.error);
    if (parsed.command) ++commandLines;
  }
  FUZZ_CHECK(commandLines == script.commands.size(), "a good line's command was dropped");
  if (script.error) fuzz::CheckRefused(*script.error, lines);
  return 0;
}
