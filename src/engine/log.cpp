/*
 * Holds the log's switches, sink and kept lines per thread, so a setting made on one thread leaves
 * the others unchanged.
 */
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
}  // namespace

void Log::Write(std::string_view line) {
  auto& s = State();
  if (!s.enabled) return;
  // Once full, the list keeps its first 10000 lines; later ones still go on to the sink and the
  // echo.
  if (s.lines.size() < kMaxKeptLines) s.lines.emplace_back(line);
  if (s.sink && s.sink(line)) return;
  // A string_view need not end in a null, so the precision bounds the read.
  if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
const std::vector<std::string>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }

}  // namespace engine
