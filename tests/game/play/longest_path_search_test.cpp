#include "play/longest_path_search.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "game/play/exhaustive_path_search.hpp"
#include "play/longest_path_length.hpp"

namespace tenstack {

void PrintTo(const PathCell& cell, std::ostream* out) { *out << "(" << cell.row << "," << cell.col << ")"; }

namespace {

using Path = std::vector<PathCell>;

using reference::ExhaustiveSearch;

// A board from one string per lane: 'A' is colour 0, 'B' colour 1 and so on, '.' a cell without a top
// stack.
ColourBoard Parse(const std::vector<std::string>& lanes) {
  const int width = static_cast<int>(lanes.size());
  const int height = lanes.empty() ? 0 : static_cast<int>(lanes.front().size());
  return ColourBoard::Read(width, height, [&](int row, int col) {
    const char symbol = lanes[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    return symbol == '.' ? ColourBoard::kNoColour : symbol - 'A';
  });
}

std::string Picture(const ColourBoard& board) {
  std::string picture;
  for (int row = 0; row < board.Width(); ++row) {
    for (int col = 0; col < board.Height(); ++col) {
      const int colour = board.Colour(row, col);
      picture += colour == ColourBoard::kNoColour ? '.' : static_cast<char>('A' + colour);
    }
    picture += '\n';
  }
  return picture;
}

ColourBoard OneColour(int width, int height) {
  return ColourBoard::Read(width, height, [](int, int) { return 0; });
}

// Paths longer than this come from regions the search does not simply enumerate but cuts.
constexpr std::size_t kLongPath = 12;

// The colour a search from a start cell of the given colour aims at: its own, as in play (colour 0 for
// an empty start).
int OwnColour(int startColour) { return startColour == ColourBoard::kNoColour ? 0 : startColour; }

// A search that asks the frontier sweep at once, everywhere it may: the route that only long searches of
// large boards take in play, here on boards the exhaustive search can check.
constexpr SweepLimits kSweepAtOnce{1, 1};
// One that learns the exact length a few path ends after the best path last grew, usually deep in the walk,
// and then asks the present path from the start down which of its prefixes can still reach it: the walk
// backs out of a prefix that cannot, at whatever depth.
constexpr SweepLimits kSweepMidWalk{6, 3};
// One that never asks the sweep: only the bounds cut.
constexpr SweepLimits kNeverSweep{1 << 30, 1 << 30};

struct Route {
  const char* name;
  SweepLimits limits;
};
// The ways a search can go, each to give the same path.
constexpr std::array<Route, 3> kRoutes{{{"as play runs it", SweepLimits{}},
                                        {"asking the sweep at once", kSweepAtOnce},
                                        {"learning the length mid-walk", kSweepMidWalk}}};

// Compares the searches from every start cell, aiming at targetFor(colour of the start): the exhaustive
// one, the cutting one as play runs it and as it runs once the sweep has been asked, and the length the
// sweep gives alone. Counts the starts whose best path is longer than kLongPath, so that a caller can
// tell the comparison reached the cutting search at all.
int ExpectSameFromEveryStart(const ColourBoard& board, int (*targetFor)(int) = OwnColour) {
  int longPaths = 0;
  for (int row = 0; row < board.Width(); ++row) {
    for (int col = 0; col < board.Height(); ++col) {
      const int target = targetFor(board.Colour(row, col));
      const Path expected = ExhaustiveSearch(board, target).FindLongestPath(row, col);
      const Path found = FindLongestPath(board, target, row, col);
      for (const Route& route : kRoutes)
        EXPECT_EQ(FindLongestPath(board, target, row, col, route.limits), expected)
            << route.name << ", from (" << row << "," << col << ") on\n" << Picture(board);
      EXPECT_EQ(LongestPathLength(board, target, row, col), static_cast<int>(expected.size()))
          << "the sweep's length from (" << row << "," << col << ") on\n" << Picture(board);
      if (found != expected || ::testing::Test::HasFailure()) return longPaths;
      if (expected.size() > kLongPath) ++longPaths;
    }
  }
  return longPaths;
}

// --- The cases of the definition, by hand ---

struct PathCase {
  const char* name;
  std::vector<std::string> board;
  int target;
  PathCell start;
  Path expected;
};

void PrintTo(const PathCase& pathCase, std::ostream* out) { *out << pathCase.name; }

class PathCaseTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCaseTest, BothSearchesGiveTheExpectedPath) {
  const PathCase& pathCase = GetParam();
  const ColourBoard board = Parse(pathCase.board);
  EXPECT_EQ(ExhaustiveSearch(board, pathCase.target).FindLongestPath(pathCase.start.row, pathCase.start.col),
            pathCase.expected);
  EXPECT_EQ(FindLongestPath(board, pathCase.target, pathCase.start.row, pathCase.start.col),
            pathCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Definition, PathCaseTest,
    ::testing::Values(
        PathCase{"NoSameColourNeighbourGivesTheStartAlone", {"BAB", "ABA", "BAB"}, 1, {1, 1}, {{1, 1}}},
        PathCase{"EmptyNeighbourhoodGivesTheStartAlone", {"...", ".A.", "..."}, 0, {1, 1}, {{1, 1}}},
        PathCase{"OneCellBoard", {"A"}, 0, {0, 0}, {{0, 0}}},
        // Up (row-1) and down (row+1) both give two cells: up is tried first and kept.
        PathCase{"EqualPathsKeepThePreviousLane", {".A.", ".A.", ".A."}, 0, {1, 1}, {{1, 1}, {0, 1}}},
        // Nearer (col-1) and deeper (col+1) columns both give two cells: the nearer one is kept.
        PathCase{"EqualPathsKeepTheNearerColumn", {"AAA"}, 0, {0, 1}, {{0, 1}, {0, 0}}},
        // The deeper column wins over the next lane when both reach as far.
        PathCase{"EqualPathsKeepTheDeeperColumnOverTheNextLane",
                 {"AAA", "A..", "A.."},
                 0,
                 {0, 0},
                 {{0, 0}, {0, 1}, {0, 2}}},
        // The deeper column is tried first and leads nowhere; the next lane's longer path replaces it.
        PathCase{"ALongerLaterPathWins",
                 {"AA.", "A..", "A..", "A.."},
                 0,
                 {0, 0},
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        // Round a ring of four: the start is never entered again, so the path stops after three steps.
        PathCase{
            "ACellOnThePathIsNotEnteredAgain", {"AA", "AA"}, 0, {0, 0}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        PathCase{"CornerContactDoesNotExtend", {"A.A", ".A.", "A.A"}, 0, {1, 1}, {{1, 1}}},
        PathCase{"CornerContactDoesNotBridgeTwoRuns", {"AA..", "..AA"}, 0, {0, 0}, {{0, 0}, {0, 1}}},
        // The start is taken whatever it holds, then only the target colour is followed.
        PathCase{"StartOfAnotherColourIsTaken", {"BAA", "B.."}, 0, {0, 0}, {{0, 0}, {0, 1}, {0, 2}}},
        PathCase{"EmptyStartIsTaken", {".AA"}, 0, {0, 0}, {{0, 0}, {0, 1}, {0, 2}}},
        // Cells without a top stack never match, not even a target with no colour.
        PathCase{"NoColourTargetFollowsNothing", {"A..", "..."}, ColourBoard::kNoColour, {0, 0}, {{0, 0}}},
        // The other colours are walls; the path winds through the one colour only.
        PathCase{"OtherColoursAreWalls",
                 {"ABAAA", "AAABA"},
                 0,
                 {0, 0},
                 {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 3}, {0, 4}, {1, 4}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(FindLongestPathTest, StartOffTheBoardGivesNoPath) {
  const ColourBoard board = OneColour(3, 3);
  for (const PathCell start : {PathCell{-1, 0}, PathCell{0, -1}, PathCell{3, 0}, PathCell{0, 3}})
    EXPECT_TRUE(FindLongestPath(board, 0, start.row, start.col).empty()) << start.row << "," << start.col;
  EXPECT_TRUE(FindLongestPath(ColourBoard(0, 0), 0, 0, 0).empty());
}

// --- Against the exhaustive search ---

TEST(FindLongestPathTest, MatchesTheExhaustiveSearchOnOneColourBoards) {
  // Up to 25 cells (5 x 5, 4 x 6, 6 x 4, 3 x 8): the largest boards the exhaustive search still finishes
  // quickly, where every cut is at work.
  int longPaths = 0;
  for (int width = 1; width <= 6; ++width)
    for (int height = 1; height <= 8; ++height)
      if (width * height <= 25) longPaths += ExpectSameFromEveryStart(OneColour(width, height));
  EXPECT_GT(longPaths, 90);
}

TEST(FindLongestPathTest, MatchesTheExhaustiveSearchOnBoardsWithAFewHoles) {
  // Holes of no colour and of another colour; the hard boards are the nearly full ones, where proving that
  // one more cell is impossible is the whole work.
  const std::array<std::pair<int, int>, 3> sizes{{{5, 5}, {4, 6}, {6, 4}}};
  for (std::uint64_t seed = 1; seed <= 18; ++seed) {
    engine::Random::InitState(seed);
    const auto [width, height] = sizes[seed % sizes.size()];
    ColourBoard board = OneColour(width, height);
    const int holes = engine::Random::Range(1, 4);
    for (int hole = 0; hole < holes; ++hole)
      board.SetColour(engine::Random::Range(0, width - 1), engine::Random::Range(0, height - 1),
                      engine::Random::Range(0, 1) == 0 ? ColourBoard::kNoColour : 1);
    ExpectSameFromEveryStart(board);
  }
}

// A full-size board, each cell empty one time in ten, else of one of `colours` colours; the first colour
// takes `dominantPercent` of the cells, the others share the rest evenly.
ColourBoard RandomBoard(int width, int height, int colours, int dominantPercent) {
  return ColourBoard::Read(width, height, [&](int, int) {
    if (engine::Random::Range(1, 10) == 1) return ColourBoard::kNoColour;
    if (engine::Random::Range(1, 100) <= dominantPercent) return 0;
    return engine::Random::Range(1, colours - 1);
  });
}

TEST(FindLongestPathTest, MatchesTheExhaustiveSearchOnRandomBoards) {
  int longPaths = 0;
  for (int colours = 2; colours <= 4; ++colours) {
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      engine::Random::InitState(seed * 10 + static_cast<std::uint64_t>(colours));
      const int width = engine::Random::Range(1, 7);
      const int height = engine::Random::Range(1, 8);
      const ColourBoard board = RandomBoard(width, height, colours, 100 / colours);
      longPaths += ExpectSameFromEveryStart(board);
      // Following a colour other than the start's own: colour 1 from a start of colour 0, else colour 0.
      ExpectSameFromEveryStart(board, [](int startColour) { return startColour == 0 ? 1 : 0; });
    }
  }
  EXPECT_GT(longPaths, 250) << longPaths;
}

TEST(FindLongestPathTest, MatchesTheExhaustiveSearchOnFullBoardsWithOneLargeColour) {
  // Just short of where one colour's cells join up across the board: regions large enough for every cut
  // to be at work from about half the starts, and still few enough paths for the exhaustive search.
  int longPaths = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    longPaths += ExpectSameFromEveryStart(RandomBoard(7, 8, 4, 60));
  }
  EXPECT_GT(longPaths, 500) << longPaths;
}

TEST(LongestPathLengthTest, AKnownLengthIsKeptOnlyWhenNothingIsLonger) {
  // A 3 x 3 board of one colour: from a corner every cell can be had.
  const ColourBoard board = OneColour(3, 3);
  EXPECT_EQ(LongestPathLength(board, 0, 0, 0), 9);
  EXPECT_EQ(LongestPathLength(board, 0, 0, 0, 5), 9);
  EXPECT_EQ(LongestPathLength(board, 0, 0, 0, 9), 9);
  // From an edge's middle (the minority checker colour) one cell is always left out.
  EXPECT_EQ(LongestPathLength(board, 0, 0, 1), 8);
  EXPECT_EQ(LongestPathLength(board, 0, 0, 1, 8), 8);
}

TEST(LongestPathLengthTest, CountsTheStartWhateverItsColourAndNothingOffTheBoard) {
  const ColourBoard board = Parse({"BAA", "..A"});
  EXPECT_EQ(LongestPathLength(board, 0, 0, 0), 4);  // B, A, A, A
  EXPECT_EQ(LongestPathLength(board, 1, 0, 0), 1);  // no B beside the start
  EXPECT_EQ(LongestPathLength(board, 0, 1, 0), 1);  // an empty start, no A beside it
  EXPECT_EQ(LongestPathLength(board, 0, 2, 0), 0);
  EXPECT_EQ(LongestPathLength(ColourBoard(0, 0), 0, 0, 0), 0);
}

// On a full 7 x 8 board of almost one colour the exhaustive search would take hours; there every route
// must give the path of the search that only the bounds cut, which the tests above hold to the exhaustive
// one on smaller boards.
void ExpectEveryRouteGivesTheBoundsOnlyPath(const ColourBoard& board, PathCell start, const std::string& name) {
  const int target = board.Colour(start.row, start.col);
  const Path boundsOnly = FindLongestPath(board, target, start.row, start.col, kNeverSweep);
  for (const Route& route : kRoutes)
    EXPECT_EQ(FindLongestPath(board, target, start.row, start.col, route.limits), boundsOnly)
        << route.name << ": " << name;
  EXPECT_EQ(LongestPathLength(board, target, start.row, start.col), static_cast<int>(boundsOnly.size())) << name;
}

// The slowest boards a seeded hunt found for the search: nearly one colour, where proving that no path is
// longer took the bounds alone tens of milliseconds.
TEST(FindLongestPathTest, AskingTheSweepGivesTheSamePathOnTheSlowestBoardsFound) {
  std::ifstream file(std::string(TENSTACK_FIXTURES_DIR) + "/nearly_one_colour_7x8_boards.txt");
  ASSERT_TRUE(file) << "the board file";
  int boards = 0;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    int width = 0;
    int height = 0;
    PathCell start;
    std::string lanes;
    ASSERT_TRUE(in >> width >> height >> start.row >> start.col >> lanes) << line;
    ColourBoard board(width, height);
    std::istringstream laneText(lanes);
    std::string lane;
    for (int row = 0; std::getline(laneText, lane, '/'); ++row)
      for (int col = 0; col < height; ++col)
        board.SetColour(row, col, lane[static_cast<std::size_t>(col)] == '.' ? ColourBoard::kNoColour
                                                                              : lane[static_cast<std::size_t>(col)] - 'a');
    ExpectEveryRouteGivesTheBoundsOnlyPath(board, start, line);
    ++boards;
  }
  EXPECT_EQ(boards, 24);
}

TEST(FindLongestPathTest, AskingTheSweepGivesTheSamePathOnSeededNearlyOneColourBoards) {
  // One colour with 4 to 10 cells of another colour or empty, searched from a cell of the main colour.
  engine::Random::InitState(2);
  for (int boardNumber = 0; boardNumber < 40; ++boardNumber) {
    ColourBoard board = OneColour(7, 8);
    const int holes = engine::Random::Range(4, 10);
    for (int hole = 0; hole < holes; ++hole)
      board.SetColour(engine::Random::Range(0, 6), engine::Random::Range(0, 7),
                      engine::Random::Range(0, 1) == 0 ? ColourBoard::kNoColour : 1);
    PathCell start;
    do {
      start = PathCell{engine::Random::Range(0, 6), engine::Random::Range(0, 7)};
    } while (board.Colour(start.row, start.col) != 0);
    ExpectEveryRouteGivesTheBoundsOnlyPath(board, start, "seeded board " + std::to_string(boardNumber) + "\n" +
                                                              Picture(board));
  }
}

// --- Beyond the exhaustive search's reach: what any longest path must be ---

void ExpectValidPath(const ColourBoard& board, int target, PathCell start, const Path& path) {
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), start);
  std::vector<bool> used(static_cast<std::size_t>(board.Width() * board.Height()), false);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const PathCell cell = path[i];
    ASSERT_TRUE(board.IsValidCoordinate(cell.row, cell.col));
    const auto at = static_cast<std::size_t>(cell.row * board.Height() + cell.col);
    EXPECT_FALSE(used[at]) << "cell " << i << " used twice";
    used[at] = true;
    if (i == 0) continue;
    EXPECT_EQ(board.Colour(cell.row, cell.col), target) << "cell " << i;
    EXPECT_EQ(std::abs(cell.row - path[i - 1].row) + std::abs(cell.col - path[i - 1].col), 1) << "cell " << i;
  }
}

TEST(FindLongestPathTest, CoversAFullBoardOfOneColourWithAnEvenCellCountFromEveryStart) {
  // A board with an even number of cells has a round trip through every cell, so from any start a path
  // takes them all.
  for (const auto& [width, height] : {std::pair{7, 8}, std::pair{8, 8}, std::pair{6, 7}}) {
    const ColourBoard board = OneColour(width, height);
    for (int row = 0; row < width; ++row) {
      for (int col = 0; col < height; ++col) {
        const Path path = FindLongestPath(board, 0, row, col);
        ExpectValidPath(board, 0, PathCell{row, col}, path);
        EXPECT_EQ(static_cast<int>(path.size()), width * height)
            << width << "x" << height << " from " << row << "," << col;
      }
    }
  }
}

TEST(FindLongestPathTest, OnAnOddBoardAStartOnTheMinorityColourMissesOneCell) {
  // 7 x 7 has 25 cells with an even row + col and 24 with an odd one. A path alternates between them, so
  // from an odd cell it holds at most 24 + 24 cells.
  const ColourBoard board = OneColour(7, 7);
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 7; ++col) {
      const Path path = FindLongestPath(board, 0, row, col);
      ExpectValidPath(board, 0, PathCell{row, col}, path);
      EXPECT_EQ(static_cast<int>(path.size()), (row + col) % 2 == 0 ? 49 : 48) << row << "," << col;
    }
  }
}

TEST(FindLongestPathTest, FromACornerTheFirstFullPathIsTheLaneByLaneSweep) {
  // The depth-first order runs down the first lane, back along the second and so on; that sweep is the
  // first full path found and nothing can be longer. On 8 x 8 it uses the 64th cell.
  const ColourBoard board = OneColour(8, 8);
  Path sweep;
  for (int row = 0; row < 8; ++row)
    for (int step = 0; step < 8; ++step) sweep.push_back(PathCell{row, row % 2 == 0 ? step : 7 - step});
  EXPECT_EQ(FindLongestPath(board, 0, 0, 0), sweep);
}

TEST(FindLongestPathTest, OneLaneOfSixtyFourCellsTakesTheLongerSide) {
  const ColourBoard board = OneColour(1, 64);
  Path deeper;
  for (int col = 30; col < 64; ++col) deeper.push_back(PathCell{0, col});
  EXPECT_EQ(FindLongestPath(board, 0, 0, 30), deeper);
  Path nearer;
  for (int col = 40; col >= 0; --col) nearer.push_back(PathCell{0, col});
  EXPECT_EQ(FindLongestPath(board, 0, 0, 40), nearer);
}

// --- The board view ---

TEST(ColourBoardTest, ReadsEveryCellByLaneAndDepth) {
  const ColourBoard board = ColourBoard::Read(3, 2, [](int row, int col) { return row * 10 + col; });
  EXPECT_EQ(board.Width(), 3);
  EXPECT_EQ(board.Height(), 2);
  EXPECT_EQ(board.Colour(0, 1), 1);
  EXPECT_EQ(board.Colour(2, 0), 20);
  EXPECT_EQ(board.Colour(2, 1), 21);
}

TEST(ColourBoardTest, OffTheBoardIsNoColourAndIsNotStored) {
  ColourBoard board(2, 3);
  EXPECT_EQ(board.Colour(0, 0), ColourBoard::kNoColour);
  for (const PathCell cell : {PathCell{-1, 0}, PathCell{2, 0}, PathCell{0, -1}, PathCell{0, 3}}) {
    EXPECT_FALSE(board.IsValidCoordinate(cell.row, cell.col));
    board.SetColour(cell.row, cell.col, 4);
    EXPECT_EQ(board.Colour(cell.row, cell.col), ColourBoard::kNoColour);
  }
  // Writing next to the edge must not spill into the neighbouring lane.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(board.Colour(row, col), ColourBoard::kNoColour);
  EXPECT_TRUE(board.IsValidCoordinate(1, 2));
}

TEST(ColourBoardTest, ANegativeColourIsNoColour) {
  ColourBoard board(1, 1);
  board.SetColour(0, 0, -7);
  EXPECT_EQ(board.Colour(0, 0), ColourBoard::kNoColour);
}

TEST(ColourBoardTest, HoldsUpToSixtyFourCells) {
  struct Case {
    int width, height;
    bool fits;
  };
  for (const Case c : {Case{8, 8, true}, Case{1, 64, true}, Case{0, 5, true}, Case{9, 8, false}, Case{65, 1, false},
                       Case{-1, 4, false}, Case{1 << 16, 1 << 16, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::Log::ClearLines();
    ColourBoard board(c.width, c.height);
    if (c.fits) {
      EXPECT_EQ(board.Width(), c.width);
      EXPECT_EQ(board.Height(), c.height);
      EXPECT_TRUE(engine::Log::Lines().empty());
      continue;
    }
    // Too large a board is a caller's fault: one line, and a board with no cell to write past.
    EXPECT_EQ(board.Width(), 0);
    EXPECT_EQ(board.Height(), 0);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0], "ColourBoard: a board of " + std::to_string(c.width) + " x " +
                                           std::to_string(c.height) +
                                           " is not one of 0 to 64 cells; the search sees an empty board");
    board.SetColour(0, 0, 3);
    EXPECT_EQ(board.Colour(0, 0), ColourBoard::kNoColour);
    EXPECT_TRUE(FindLongestPath(board, 3, 0, 0).empty());
  }
}

}  // namespace
}  // namespace tenstack
