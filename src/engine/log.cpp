#include "engine/log.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct LogState {
  bool enabled = true;
  bool echo = true;
  std::vector<std::string> lines;
  Log::Sink sink;
};
LogState& State() {
  thread_local LogState state;
  return state;
}
// The program's, for every thread: set once at start, before any other thread runs.
std::string& EchoPrefix() {
  static std::string prefix;
  return prefix;
}
}  // namespace

void Log::Write(std::string_view line) {
  auto& s = State();
  if (!s.enabled) return;
  if (s.lines.size() < kMaxKeptLines) s.lines.emplace_back(line);
  if (s.sink && s.sink(line)) return;
  if (s.echo)
    std::fprintf(stderr, "%s%.*s\n", EchoPrefix().c_str(), static_cast<int>(line.size()), line.data());
}
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoPrefix(std::string prefix) { EchoPrefix() = std::move(prefix); }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
const std::vector<std::string>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }

}  // namespace engine
