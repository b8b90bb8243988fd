/*
 * Turns script text into a list of commands, or into the first error with its line number.
 * ParseScriptFile opens the file and ParseScript pulls lines from it through ReadLine, which
 * enforces the byte limit. Each line goes to ParseScriptLine, which splits it into words, finds
 * the first word in the grammar table and has ReadArguments check and store the rest. Parsing
 * stops at the first bad line, so a caller must look at the error before running the commands.
 * Nothing is kept between calls, so a single line can also be parsed on its own.
 */
#include "app/input_script.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace tenstack::app {

namespace {
// Messages quote a bad line; a script can hold any bytes, so control characters are shown as \xNN and a
// long line is cut short (at a character's first byte), keeping each message one readable line.
constexpr std::size_t kMostQuotedBytes = 60;

// The cast matters where char is signed: bytes from 0x80 up would be negative there, and every
// non-ASCII character would count as a control character.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool Printable(std::string_view text) {
  for (const char c : text)
    if (IsControl(c)) return false;
  return true;
}

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kMostQuotedBytes;
  if (cut) {
    // text[end] is the first byte left out. If it is a UTF-8 continuation byte, the cut falls
    // inside a character, so it moves back: with a two-byte character at bytes 59 and 60, end
    // becomes 59 and the character is dropped whole.
    std::size_t end = kMostQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    if (!IsControl(c)) {
      quoted += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    constexpr char kHex[] = "0123456789abcdef";
    quoted += "\\x";
    // High half first, then low half: byte 0x1b is shown as \x1b.
    quoted += kHex[byte >> 4];
    quoted += kHex[byte & 0xF];
  }
  quoted += cut ? "...\"" : "\"";
  return quoted;
}

std::vector<std::string> Words(const std::string& text) {
  // Without a '#', find gives npos and substr takes the whole text. The cut ignores word
  // boundaries, so "dump a#b" is read as "dump a", and a file name can hold neither '#' nor a
  // space.
  std::string code = text.substr(0, text.find('#'));
  std::istringstream in(code);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::optional<double> Number(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would make a good number fail.
  errno = 0;
  double value = std::strtod(word.c_str(), &end);
  // The end check refuses trailing text such as "12abc"; isfinite refuses "inf" and "nan", which
  // strtod reads without an error.
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A screen position: any number a float holds.
std::optional<float> Position(const std::string& word) {
  std::optional<double> value = Number(word);
  // A number such as 1e39 is finite as a double but not as a float, so it has to be checked again
  // after narrowing.
  if (!value || !std::isfinite(static_cast<float>(*value))) return std::nullopt;
  return static_cast<float>(*value);
}

// Game time to wait for: a day at most, as for --seconds, so that the frame count stays in range.
std::optional<double> Seconds(const std::string& word) {
  std::optional<double> value = Number(word);
  // Zero and the full day, 86400, both pass.
  if (!value || *value < 0 || *value > kMostScriptSeconds) return std::nullopt;
  return value;
}

// A lane: plain decimal digits, no sign, point or exponent.
std::optional<int> LaneNumber(const std::string& word) {
  // Six digits at most means 999999 at most, which keeps stoi from throwing. Whether the board has
  // such a lane is not checked here.
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(word);
}

std::optional<ScriptEvent> EventNamed(const std::string& word) {
  // Compares with the names ScriptEventName gives, so reading and printing an event share one
  // spelling.
  for (ScriptEvent event : {ScriptEvent::Input, ScriptEvent::Finish, ScriptEvent::Win, ScriptEvent::Fail})
    if (word == ScriptEventName(event)) return event;
  return std::nullopt;
}

// One row for each command: the name is matched with the line's first word, the kind selects the
// case in ReadArguments, and the usage is quoted when the arguments do not fit.
struct Grammar {
  const char* name;
  ScriptCommandKind kind;
  const char* usage;
};

// A new command needs a row here and a case in ReadArguments; with the row alone, its arguments
// are always refused.
constexpr Grammar kGrammar[] = {
    {"wait", ScriptCommandKind::Wait, "wait SECONDS"},
    {"down", ScriptCommandKind::Down, "down X Y"},
    {"move", ScriptCommandKind::Move, "move X Y"},
    {"up", ScriptCommandKind::Up, "up [X Y]"},
    {"throw", ScriptCommandKind::Throw, "throw LANE"},
    {"until", ScriptCommandKind::Until, "until input|finish|win|fail [SECONDS]"},
    {"dump", ScriptCommandKind::Dump, "dump FILE"},
    {"screenshot", ScriptCommandKind::Screenshot, "screenshot FILE"},
    {"next", ScriptCommandKind::Next, "next"},
    {"restart", ScriptCommandKind::Restart, "restart"},
    {"undo", ScriptCommandKind::Undo, "undo"},
    {"continue", ScriptCommandKind::Continue, "continue"},
};

// Reads the arguments after the command word; false when they do not fit the command.
bool ReadArguments(ScriptCommand& command, const std::vector<std::string>& args) {
  // The kind must be set already. When this returns false, the command may be partly filled, as
  // when an until has a good event but a bad time-out, and the caller drops it.
  switch (command.kind) {
    case ScriptCommandKind::Wait: {
      if (args.size() != 1) return false;
      std::optional<double> seconds = Seconds(args[0]);
      if (!seconds) return false;
      command.seconds = *seconds;
      return true;
    }
    case ScriptCommandKind::Up:
      // A bare "up" leaves hasPosition false, which means lift where the finger is. With arguments
      // it needs both numbers, like down and move.
      if (args.empty()) return true;
      [[fallthrough]];
    case ScriptCommandKind::Down:
    case ScriptCommandKind::Move: {
      if (args.size() != 2) return false;
      std::optional<float> x = Position(args[0]);
      std::optional<float> y = Position(args[1]);
      if (!x || !y) return false;
      command.x = *x;
      command.y = *y;
      command.hasPosition = true;
      return true;
    }
    case ScriptCommandKind::Throw: {
      if (args.size() != 1) return false;
      std::optional<int> lane = LaneNumber(args[0]);
      if (!lane) return false;
      command.lane = *lane;
      return true;
    }
    case ScriptCommandKind::Until: {
      if (args.empty() || args.size() > 2) return false;
      std::optional<ScriptEvent> event = EventNamed(args[0]);
      if (!event) return false;
      command.event = *event;
      command.seconds = kDefaultUntilSeconds;
      if (args.size() == 1) return true;
      std::optional<double> seconds = Seconds(args[1]);
      // A time-out of zero is refused here, though "wait 0" is accepted.
      if (!seconds || *seconds == 0) return false;
      command.seconds = *seconds;
      return true;
    }
    case ScriptCommandKind::Dump:
    case ScriptCommandKind::Screenshot:
      // A NUL would cut the name short where the file is opened; no file name needs a control character.
      if (args.size() != 1 || !Printable(args[0])) return false;
      command.path = args[0];
      return true;
    case ScriptCommandKind::Next:
    case ScriptCommandKind::Restart:
    case ScriptCommandKind::Undo:
    case ScriptCommandKind::Continue:
      return args.empty();
  }
  return false;
}
}  // namespace

const char* ScriptEventName(ScriptEvent event) {
  switch (event) {
    case ScriptEvent::Input: return "input";
    case ScriptEvent::Finish: return "finish";
    case ScriptEvent::Win: return "win";
    case ScriptEvent::Fail: return "fail";
  }
  return "?";
}

// Has three outcomes: neither field set for a blank or comment line, a command, or an error. The
// line number is only stored in the command.
ParsedLine ParseScriptLine(const std::string& text, int line) {
  std::vector<std::string> words = Words(text);
  if (words.empty()) return {};
  for (const Grammar& grammar : kGrammar) {
    if (words[0] != grammar.name) continue;
    ScriptCommand command;
    command.kind = grammar.kind;
    command.line = line;
    // For "throw x" the message is: expected "throw LANE", got "throw x".
    if (!ReadArguments(command, {words.begin() + 1, words.end()}))
      return {std::nullopt, std::string("expected \"") + grammar.usage + "\", got " + Quoted(text)};
    return {command, {}};
  }
  return {std::nullopt, "unknown command " + Quoted(words[0])};
}

std::string TrimmedLine(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // A first kept character exists here, so the search for the last one cannot fail. For "  a b "
  // they are at 2 and 4, which gives a length of 3.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Takes single bytes from the stream's buffer, so an endless line is given up at the limit instead
// of being gathered in memory. After TooLong the rest of that line is still in the stream, so the
// next call would start in the middle of it.
LineRead ReadLine(std::istream& in, std::string& text) {
  text.clear();
  std::streambuf* bytes = in.rdbuf();
  if (!bytes) return LineRead::End;
  for (;;) {
    int c = 0;
    try {
      c = bytes->sbumpc();
    } catch (const std::exception&) {
      // A read error (a folder opened as a file): the stream says so, as a stream's own read would.
      in.setstate(std::ios::badbit);
      return LineRead::End;
    }
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // End of input right after a newline is no further line, but a last line without a newline
      // still counts as one.
      if (text.empty()) return LineRead::End;
      break;
    }
    if (c == '\n') break;
    // One byte over for the carriage return of a "\r\n" line.
    if (text.size() > kMostScriptLineBytes) return LineRead::TooLong;
    text += static_cast<char>(c);
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // The loop lets 4097 bytes in. If the last was a carriage return, 4096 remain and the line is
  // good; otherwise it is one byte too long.
  return text.size() > kMostScriptLineBytes ? LineRead::TooLong : LineRead::Line;
}

ParsedScript ParseScript(std::istream& in) {
  ParsedScript script;
  int line = 0;
  std::string text;
  for (LineRead read; (read = ReadLine(in, text)) != LineRead::End;) {
    // Blank and comment lines are counted too, so the number in a message matches the one an
    // editor shows.
    ++line;
    if (line > kMostScriptLines) {
      script.error = ScriptError{line, "a script has at most " + std::to_string(kMostScriptLines) + " lines"};
      return script;
    }
    if (read == LineRead::TooLong) {
      script.error = ScriptError{line, "the line is longer than " + std::to_string(kMostScriptLineBytes) + " bytes"};
      return script;
    }
    ParsedLine parsed = ParseScriptLine(text, line);
    if (!parsed.error.empty()) {
      script.error = ScriptError{line, parsed.error};
      return script;
    }
    if (parsed.command) script.commands.push_back(*parsed.command);
  }
  return script;
}

ParsedScript ParseScriptFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  ParsedScript script;
  if (in) script = ParseScript(in);
  // A folder opens as a file that fails at its first read; it must not pass for an empty script.
  if (!in.is_open() || in.bad()) script = {{}, ScriptError{0, "cannot read the script"}};
  return script;
}

std::string Describe(const ScriptError& error, const std::string& source) {
  std::string text = source;
  if (error.line > 0) {
    text += ':';
    text += std::to_string(error.line);
  }
  text += ": ";
  text += error.message;
  return text;
}

}  // namespace tenstack::app
