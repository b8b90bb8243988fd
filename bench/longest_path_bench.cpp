// The chain sequence's longest-path search: the cutting search against the exhaustive enumeration whose
// result it reproduces, both timed in the same iterations so that the ratio holds whatever the machine,
// and the cutting search alone on boards where the enumeration would never finish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.hpp"
#include "game/play/exhaustive_path_search.hpp"
#include "play/longest_path_search.hpp"

namespace {

using tenstack::ColourBoard;
using tenstack::FindLongestPath;
using tenstack::PathCell;
using tenstack::reference::ExhaustiveSearch;
using Path = std::vector<PathCell>;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

struct Start {
  ColourBoard board;
  int target;
  int row;
  int col;
};

ColourBoard OneColour(int width, int height) {
  return ColourBoard::Read(width, height, [](int, int) { return 0; });
}

// Every cell of the board that holds a colour, aiming at that colour, as the chain sequence would.
void AddEveryStart(const ColourBoard& board, std::vector<Start>& starts) {
  for (int row = 0; row < board.Width(); ++row)
    for (int col = 0; col < board.Height(); ++col)
      if (board.Colour(row, col) != ColourBoard::kNoColour)
        starts.push_back({board, board.Colour(row, col), row, col});
}

// 7 x 8 boards of `colours` colours drawn evenly, one cell in ten empty.
std::vector<Start> RandomStarts(int colours) {
  std::vector<Start> starts;
  engine::Random::InitState(static_cast<std::uint64_t>(colours));
  for (int board = 0; board < 50; ++board) {
    AddEveryStart(ColourBoard::Read(7, 8,
                                    [&](int, int) {
                                      return engine::Random::Range(1, 10) == 1
                                                 ? ColourBoard::kNoColour
                                                 : engine::Random::Range(0, colours - 1);
                                    }),
                  starts);
  }
  return starts;
}

// The slowest single search and the mean over all, in microseconds, of the cutting search. Each start's
// time is the fastest of its searches over the iterations, as for the one-colour yardstick, so that a
// search the machine interrupted does not pass for a slow one.
void TimeEachSearch(benchmark::State& state, const std::vector<Start>& starts) {
  std::vector<double> fastest(starts.size(), 1e9);
  double total = 0.0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const Start& start = starts[i];
      const Clock::time_point from = Clock::now();
      benchmark::DoNotOptimize(FindLongestPath(start.board, start.target, start.row, start.col));
      const double seconds = Seconds(from, Clock::now());
      fastest[i] = std::min(fastest[i], seconds);
      total += seconds;
    }
  }
  const double searches = static_cast<double>(state.iterations()) * static_cast<double>(starts.size());
  state.counters["mean_us"] = total * 1e6 / searches;
  state.counters["slowest_us"] = (starts.empty() ? 0.0 : *std::max_element(fastest.begin(), fastest.end())) * 1e6;
}

// Both searches over the same starts, each start once per iteration; the results are compared first.
void TimeBothSearches(benchmark::State& state, const std::vector<Start>& starts) {
  for (const Start& start : starts) {
    if (FindLongestPath(start.board, start.target, start.row, start.col) !=
        ExhaustiveSearch(start.board, start.target).FindLongestPath(start.row, start.col)) {
      state.SkipWithError("the searches disagree");
      return;
    }
  }
  double exhaustiveSeconds = 0.0;
  double cuttingSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    for (const Start& start : starts)
      benchmark::DoNotOptimize(
          ExhaustiveSearch(start.board, start.target).FindLongestPath(start.row, start.col));
    const Clock::time_point middle = Clock::now();
    for (const Start& start : starts)
      benchmark::DoNotOptimize(FindLongestPath(start.board, start.target, start.row, start.col));
    const Clock::time_point end = Clock::now();
    exhaustiveSeconds += Seconds(begin, middle);
    cuttingSeconds += Seconds(middle, end);
  }
  const double searches = static_cast<double>(state.iterations()) * static_cast<double>(starts.size());
  state.counters["exhaustive_us"] = exhaustiveSeconds * 1e6 / searches;
  state.counters["cutting_us"] = cuttingSeconds * 1e6 / searches;
  state.counters["exhaustive_to_cutting"] = exhaustiveSeconds / cuttingSeconds;
}

// A full board of one colour from one start: (width, height, row, col).
void BM_OneColourFromOneStart(benchmark::State& state) {
  const ColourBoard board = OneColour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto row = static_cast<int>(state.range(2));
  const auto col = static_cast<int>(state.range(3));
  for (auto _ : state) benchmark::DoNotOptimize(FindLongestPath(board, 0, row, col));
}
BENCHMARK(BM_OneColourFromOneStart)
    ->ArgNames({"w", "h", "row", "col"})
    ->Args({7, 8, 0, 0})  // corner
    ->Args({7, 8, 6, 7})  // the opposite corner
    ->Args({7, 8, 0, 4})  // edge
    ->Args({7, 8, 6, 3})  // edge
    ->Args({7, 8, 3, 4})  // middle
    ->Args({8, 8, 3, 3})  // the largest board the search takes, middle
    ->Unit(benchmark::kMicrosecond);

void BM_OneColour7x8EveryStart(benchmark::State& state) {
  std::vector<Start> starts;
  AddEveryStart(OneColour(7, 8), starts);
  TimeEachSearch(state, starts);
}
BENCHMARK(BM_OneColour7x8EveryStart)->Unit(benchmark::kMillisecond);

void BM_OneColour5x5ExhaustiveAgainstCutting(benchmark::State& state) {
  std::vector<Start> starts;
  AddEveryStart(OneColour(5, 5), starts);
  TimeBothSearches(state, starts);
}
BENCHMARK(BM_OneColour5x5ExhaustiveAgainstCutting)->Unit(benchmark::kMillisecond);

// Boards as play makes them: (colours).
void BM_Random7x8ExhaustiveAgainstCutting(benchmark::State& state) {
  TimeBothSearches(state, RandomStarts(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Random7x8ExhaustiveAgainstCutting)
    ->ArgName("colours")
    ->DenseRange(2, 4)
    ->Unit(benchmark::kMillisecond);

// `count` 7 x 8 boards of one colour with minHoles to maxHoles cells of another colour or empty (a cell
// may be drawn twice), each searched from a cell of the main colour: the same boards for the same seed.
std::vector<Start> NearlyOneColourStarts(int count, int minHoles, int maxHoles, std::uint64_t seed) {
  std::vector<Start> starts;
  engine::Random::InitState(seed);
  for (int board = 0; board < count; ++board) {
    const int holes = minHoles == maxHoles ? minHoles : engine::Random::Range(minHoles, maxHoles);
    ColourBoard nearlyFull = OneColour(7, 8);
    for (int hole = 0; hole < holes; ++hole)
      nearlyFull.SetColour(engine::Random::Range(0, 6), engine::Random::Range(0, 7),
                           engine::Random::Range(0, 1) == 0 ? ColourBoard::kNoColour : 1);
    int row = 0;
    int col = 0;
    do {
      row = engine::Random::Range(0, 6);
      col = engine::Random::Range(0, 7);
    } while (nearlyFull.Colour(row, col) != 0);
    starts.push_back({nearlyFull, 0, row, col});
  }
  return starts;
}

// The hard tail: 7 x 8 boards of one colour with a few cells of another colour or empty, (holes) of
// them, where the search spends its time proving that one more cell cannot be had.
void BM_NearlyOneColour7x8(benchmark::State& state) {
  const auto holes = static_cast<int>(state.range(0));
  TimeEachSearch(state, NearlyOneColourStarts(100, holes, holes, static_cast<std::uint64_t>(holes)));
}
BENCHMARK(BM_NearlyOneColour7x8)->ArgName("holes")->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// --boards FILE: the boards of a text file, one a line: "LANES CELLS LANE CELL" (the size and the start),
// then the board lane by lane, each lane CELLS characters from the front cell back ('.' empty, 'a' to 'j'
// the ten colours), lanes separated by '/'. Blank lines and lines starting with '#' are skipped. Each
// board is searched from its start, aiming at the start cell's colour, as the chain sequence would. The
// seeded boards of NearlyOneColourStarts run with them, and every report names the slowest search against
// the slowest start of the full one-colour 7 x 8 board in the same run.
struct FileBoard {
  std::string text;
  Start start;
};

std::optional<Start> ParseBoard(const std::string& line, std::string& error) {
  std::istringstream in(line);
  int lanes = 0;
  int cells = 0;
  int lane = 0;
  int cell = 0;
  std::string layout;
  std::string rest;
  if (!(in >> lanes >> cells >> lane >> cell >> layout) || (in >> rest)) {
    error = "expected LANES CELLS LANE CELL BOARD";
    return std::nullopt;
  }
  if (lanes < 1 || cells < 1 || lanes * cells > ColourBoard::kMaxCells) {
    error = "a board of 1 to 64 cells";
    return std::nullopt;
  }
  ColourBoard board(lanes, cells);
  std::istringstream lanesIn(layout);
  std::string laneText;
  int row = 0;
  while (std::getline(lanesIn, laneText, '/')) {
    if (row >= lanes || static_cast<int>(laneText.size()) != cells) {
      error = "the board must have LANES lanes of CELLS characters";
      return std::nullopt;
    }
    for (int col = 0; col < cells; ++col) {
      const char c = laneText[static_cast<std::size_t>(col)];
      if (c != '.' && (c < 'a' || c > 'j')) {
        error = std::string("a cell is '.' or 'a' to 'j', not '") + c + "'";
        return std::nullopt;
      }
      board.SetColour(row, col, c == '.' ? ColourBoard::kNoColour : c - 'a');
    }
    ++row;
  }
  if (row != lanes) {
    error = "the board must have LANES lanes of CELLS characters";
    return std::nullopt;
  }
  if (board.Colour(lane, cell) == ColourBoard::kNoColour) {
    error = "the start must be a cell with a colour";
    return std::nullopt;
  }
  return Start{board, board.Colour(lane, cell), lane, cell};
}

std::vector<FileBoard> ReadBoards(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "longest_path_bench: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::vector<FileBoard> boards;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::string error;
    std::optional<Start> start = ParseBoard(line, error);
    if (!start) {
      std::fprintf(stderr, "longest_path_bench: %s:%d: %s\n", path.c_str(), number, error.c_str());
      std::exit(1);
    }
    boards.push_back({line, *start});
  }
  return boards;
}

// The yardstick of the same run: the slowest start of the full one-colour 7 x 8 board, each start timed
// as the fastest of several searches so that one interruption does not move it.
double OneColourWorstStartSeconds() {
  std::vector<Start> starts;
  AddEveryStart(OneColour(7, 8), starts);
  double worst = 0.0;
  for (const Start& start : starts) {
    double fastest = 1e9;
    for (int repeat = 0; repeat < 20; ++repeat) {
      const Clock::time_point from = Clock::now();
      benchmark::DoNotOptimize(FindLongestPath(start.board, start.target, start.row, start.col));
      fastest = std::min(fastest, Seconds(from, Clock::now()));
    }
    worst = std::max(worst, fastest);
  }
  return worst;
}

constexpr int kSeededBoards = 300;

void RegisterFileBoards(const std::string& path) {
  static std::vector<FileBoard> boards;
  static std::vector<Start> all;
  static double yardstick = 0.0;
  boards = ReadBoards(path);
  for (const FileBoard& board : boards) all.push_back(board.start);
  yardstick = OneColourWorstStartSeconds();
  const auto timeWithYardstick = [](benchmark::State& state, const std::vector<Start>* starts) {
    TimeEachSearch(state, *starts);
    state.counters["one_colour_worst_us"] = yardstick * 1e6;
    state.counters["slowest_to_one_colour_worst"] = state.counters["slowest_us"] / (yardstick * 1e6);
  };
  static std::vector<std::vector<Start>> singles;
  singles.reserve(boards.size());
  for (const FileBoard& board : boards) {
    singles.push_back({board.start});
    benchmark::RegisterBenchmark(("Boards/" + board.text).c_str(), timeWithYardstick, &singles.back())
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Boards/all", timeWithYardstick, &all)->Unit(benchmark::kMillisecond);
  // And the same tail drawn at random, next to the same yardstick.
  static const std::vector<Start> seeded = NearlyOneColourStarts(kSeededBoards, 4, 10, 15);
  benchmark::RegisterBenchmark(("Seeded/" + std::to_string(kSeededBoards) + " boards of 4 to 10 holes").c_str(),
                               timeWithYardstick, &seeded)
      ->Unit(benchmark::kMillisecond);
}

// Takes "--boards FILE" or "--boards=FILE" out of the arguments.
std::optional<std::string> TakeBoardsOption(int& argc, char** argv) {
  std::optional<std::string> path;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--boards") == 0 && i + 1 < argc) {
      path = argv[++i];
    } else if (std::strncmp(argv[i], "--boards=", 9) == 0) {
      path = argv[i] + 9;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return path;
}

bool HasFilter(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> boardsFile = TakeBoardsOption(argc, argv);
  // With a board file and no filter of its own, only the file's boards and the seeded ones run.
  std::vector<char*> args(argv, argv + argc);
  static char boardsOnly[] = "--benchmark_filter=^(Boards|Seeded)/";
  if (boardsFile && !HasFilter(argc, argv)) args.push_back(boardsOnly);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  if (boardsFile) RegisterFileBoards(*boardsFile);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
