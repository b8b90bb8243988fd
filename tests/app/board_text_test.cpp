#include "app/board_text.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace tenstack::app {
namespace {

// Two lanes, two columns: lane 0 holds red 3 under blue 12 at the entry and nothing behind it; lane 1 an
// empty cell at the entry and green 1 behind.
BoardSnapshot SmallBoard() {
  BoardSnapshot board;
  board.width = 2;
  board.height = 2;
  board.cells.resize(4);
  board.At(0, 0) = {true, {{ItemType::Red, 3}, {ItemType::Blue, 12}}};
  board.At(1, 0) = {true, {}};
  board.At(1, 1) = {true, {{ItemType::Green, 1}}};
  board.hasCurrentCell = true;
  board.currentCell = {{ItemType::DarkBlue, 2}, {ItemType::Purple, 4}};
  board.goals = {{ItemType::Blue, 2, 1, false}, {ItemType::Red, 0, 0, true}};
  board.moves = 7;
  return board;
}

TEST(BoardTextTest, DrawsTheDeepestColumnFirstAndTheCurrentCellBelow) {
  const std::string expected =
      "moves 7  goals:  Blue 2 (1 to send)  Red 0 done\n"
      "1 | .            G1\n"
      "0 | R3:B12       ()\n"
      "  +---------------------------\n"
      "    0            1  (lanes)\n"
      "current cell: D2:V4  (V4 lands first)\n"
      "colours: R=Red B=Blue G=Green V=Purple D=DarkBlue\n";
  EXPECT_EQ(RenderBoardText(SmallBoard()), expected);
}

TEST(BoardTextTest, ColoursEachStackButKeepsTheColumnsAligned) {
  const std::string text = RenderBoardText(SmallBoard(), {true});
  EXPECT_NE(text.find("\x1b[1;38;5;196mR3\x1b[0m:\x1b[1;38;5;33mB12\x1b[0m       ()"), std::string::npos) << text;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      i = text.find('m', i);
      continue;
    }
    plain += text[i];
  }
  EXPECT_EQ(plain, RenderBoardText(SmallBoard()));
}

TEST(BoardTextTest, ABoardWithoutACurrentCellOrGoalsSaysSo) {
  BoardSnapshot board = SmallBoard();
  board.hasCurrentCell = false;
  board.goals.clear();
  const std::string text = RenderBoardText(board);
  EXPECT_EQ(text.rfind("moves 7  goals: none\n", 0), 0u) << text;
  EXPECT_EQ(text.find("current cell"), std::string::npos);
}

// A cell of many stacks on five lanes goes on over several lines of its lane's column, bottom first, and
// a legend of every colour breaks too: no line passes 80 characters.
TEST(BoardTextTest, ManyStacksOnFiveLanesKeepToEightyColumns) {
  BoardSnapshot board;
  board.width = 5;
  board.height = 1;
  std::vector<StackSnapshot> stacks;
  for (int colour = 0; colour < 11; ++colour) stacks.push_back({static_cast<ItemType>(colour), 10 + colour});
  board.cells.assign(5, {true, stacks});
  board.At(4, 0) = {true, {}};
  const std::string text = RenderBoardText(board);
  std::istringstream lines(text);
  std::string lane0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << text;
    if (line.rfind("0 | ", 0) == 0 || line.rfind("  | ", 0) == 0) lane0 += line.substr(4, line.find(' ', 4) - 4);
  }
  EXPECT_EQ(lane0, "R10:B11:G12:C13:Y14:P15:V16:O17:L18:D19:X20") << text;
  EXPECT_NE(text.find("colours:"), std::string::npos) << text;
}

// A column keeps its width whatever its cells hold: one tall pile goes on over more lines of its own
// column, and every other lane stays where it was.
TEST(BoardTextTest, ATallPileWrapsInsideItsColumnAndLeavesTheOtherLanesWhereTheyWere) {
  const BoardSnapshot small = SmallBoard();
  BoardSnapshot tall = small;
  for (int colour = 0; colour < 9; ++colour) tall.At(0, 0).stacks.push_back({static_cast<ItemType>(colour), 9});
  const auto lineOf = [](const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line;
    return std::string();
  };
  const std::string before = RenderBoardText(small), after = RenderBoardText(tall);
  // Lane 1's cells and the lane numbers stand in the same columns.
  EXPECT_EQ(lineOf(after, "1 | "), lineOf(before, "1 | ")) << after;
  EXPECT_EQ(lineOf(after, "    0"), lineOf(before, "    0")) << after;
  EXPECT_EQ(lineOf(after, "0 | ").find("()"), lineOf(before, "0 | ").find("()")) << after;
  // The pile goes on under itself, inside its column (13 characters wide on two lanes).
  std::istringstream lines(after);
  int wrapped = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  | ", 0) == 0) {
      ++wrapped;
      EXPECT_LE(line.size(), 4u + 12u) << line;
    }
  EXPECT_GE(wrapped, 2) << after;
}

}  // namespace
}  // namespace tenstack::app
