#pragma once
// The platform's log output: lines to standard error when enabled, and kept for state dumps and tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  static void Write(std::string_view line);
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Echo to standard error (off in tests and bots that print their own output).
  static void SetEcho(bool echo);
  // Put before each echoed line (the program's name, as a command-line tool's messages start), on every
  // thread; the kept lines go without it. None by default; set it before other threads start.
  static void SetEchoPrefix(std::string prefix);
  // Sees each line first (after it is kept); a line it returns true for is its own to show and is not
  // echoed. None by default.
  using Sink = std::function<bool(std::string_view line)>;
  static void SetSink(Sink sink);
  static const std::vector<std::string>& Lines();
  static void ClearLines();

 private:
  static constexpr std::size_t kMaxKeptLines = 10000;
};

}  // namespace engine
