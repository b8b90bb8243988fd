#pragma once
// Scripted input, headless or in the window: one command a line.
//
//   wait SECONDS        let game time pass (a day at most, as for an until's time-out)
//   down X Y            first finger down at screen pixel (X, Y), origin bottom-left
//   move X Y            first finger moves there
//   up [X Y]            first finger lifts (where it is, or at X Y)
//   throw LANE          when input is accepted, drag the current cell over lane LANE and let go
//   until EVENT [SECS]  step until input | finish | win | fail (default time-out 60 s)
//   dump FILE           write the game state as JSON
//   screenshot FILE     write the frame last drawn as a PNG (in the window only: a headless run refuses
//                       a script that has one before it starts)
//   next | restart      press the finish panel's next or restart control
//   undo                when input is accepted, press the undo control (takes the last throw back)
//   continue            press the fail panel's continue control (more moves for the lost level)
//
// Positions are any numbers a float holds; a file name has no control character. A line holds at most
// kMostScriptLineBytes bytes and a script at most kMostScriptLines lines, so that an endless input is
// refused rather than read whole.
// Blank lines are skipped; `#` starts a comment that runs to the end of the line.
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tenstack::app {

enum class ScriptCommandKind { Wait, Down, Move, Up, Throw, Until, Dump, Screenshot, Next, Restart, Undo, Continue };

enum class ScriptEvent { Input, Finish, Win, Fail };

struct ScriptCommand {
  ScriptCommandKind kind = ScriptCommandKind::Wait;
  // 1-based line of the script, for messages.
  int line = 0;
  // wait: how long; until: the time-out.
  double seconds = 0.0;
  // down, move, and up when hasPosition.
  float x = 0.0f;
  float y = 0.0f;
  bool hasPosition = false;
  int lane = 0;
  ScriptEvent event = ScriptEvent::Input;
  // dump, screenshot: the file to write.
  std::string path;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  // The first bad line; the commands are then incomplete and must not be run.
  std::optional<ScriptError> error;
};

inline constexpr double kDefaultUntilSeconds = 60.0;
inline constexpr std::size_t kMostScriptLineBytes = 4096;
inline constexpr int kMostScriptLines = 100000;

// One line without its end-of-line ("\n" or "\r\n"), read no further than kMostScriptLineBytes.
enum class LineRead { Line, End, TooLong };
LineRead ReadLine(std::istream& in, std::string& text);
// The text without the spaces, tabs and carriage returns at either end.
std::string TrimmedLine(const std::string& text);
// The longest wait or until time-out, as for --seconds: a day of game time.
inline constexpr double kMostScriptSeconds = 24 * 60 * 60;

// One command from one line's words, or an error message. Used by the parser and by the terminal game.
struct ParsedLine {
  std::optional<ScriptCommand> command;  // none for a blank or comment line
  std::string error;                     // set when the line is bad
};
ParsedLine ParseScriptLine(const std::string& text, int line);

ParsedScript ParseScript(std::istream& in);
// A file that cannot be read is reported as an error on line 0.
ParsedScript ParseScriptFile(const std::filesystem::path& path);

// "script.txt:12: ..." for messages.
std::string Describe(const ScriptError& error, const std::string& source);
const char* ScriptEventName(ScriptEvent event);

}  // namespace tenstack::app
