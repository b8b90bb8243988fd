/*
 * Turns board snapshots into terminal text: a picture of the whole board, and a one-line summary
 * of a turn. The picture is built top to bottom in one string stream: moves and goals, the grid
 * down to column 0, the lane numbers, the current cell and a colour legend. Each cell becomes one
 * or more Fields, broken to fit its lane's column and then padded to its width. The snapshots are
 * only read, and nothing is kept between calls.
 */
#include "app/board_text.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace tenstack::app {

namespace {
// Indexed by the numeric value of ItemType, like kAnsiColours below, so both tables must stay in
// the enum's order.
constexpr std::array<char, 11> kLetters = {'R', 'B', 'G', 'C', 'Y', 'P', 'V', 'O', 'L', 'D', 'X'};
// 256-colour foregrounds close to the disk colours.
constexpr std::array<int, 11> kAnsiColours = {196, 33, 34, 51, 226, 213, 129, 208, 118, 27, 244};
constexpr const char* kEmptyCell = "()";
constexpr const char* kNoCell = ".";

// The same text twice: plain is what gets measured, shown is what gets printed. With colours on,
// shown also holds escape sequences that take no room on the screen, so widths must come from
// plain.
struct Field {
  std::string plain;
  std::string shown;
};

// A terminal line is this wide; the columns of a lane share what the depth labels leave, each at most
// kColumnWidth wide (a cell of three stacks of two-digit counts, and the space after it).
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kColumnWidth = 13;

Field StackToken(const StackSnapshot& stack, const BoardTextStyle& style) {
  const std::string token = ColourLetter(stack.colour) + std::to_string(stack.disks);
  if (!style.colours) return {token, token};
  return {token, "\x1b[1;38;5;" + std::to_string(kAnsiColours[static_cast<std::size_t>(stack.colour)]) + "m" + token +
                     "\x1b[0m"};
}

// The stacks bottom first, joined by ':'; a line of more than `limit` characters breaks after a ':'.
std::vector<Field> StackLines(const std::vector<StackSnapshot>& stacks, const BoardTextStyle& style,
                              std::size_t limit = std::string::npos) {
  std::vector<Field> lines(1);
  for (std::size_t index = 0; index < stacks.size(); ++index) {
    Field token = StackToken(stacks[index], style);
    if (index + 1 < stacks.size()) {
      token.plain += ':';
      token.shown += ':';
    }
    // A token is never split, and one longer than the limit gets a line to itself. With a limit of
    // 9, "R10:" and "B10:" make 8 characters and "G10" would make 11, so it starts a second line.
    // The default limit never breaks.
    if (!lines.back().plain.empty() && lines.back().plain.size() + token.plain.size() > limit) lines.emplace_back();
    lines.back().plain += token.plain;
    lines.back().shown += token.shown;
  }
  return lines;
}

Field StackField(const std::vector<StackSnapshot>& stacks, const BoardTextStyle& style) {
  return StackLines(stacks, style).front();
}

std::vector<Field> CellLines(const CellSnapshot& cell, const BoardTextStyle& style, std::size_t limit) {
  if (!cell.present) return {{kNoCell, kNoCell}};
  if (cell.stacks.empty()) return {{kEmptyCell, kEmptyCell}};
  return StackLines(cell.stacks, style, limit);
}

// A field wider than the column gets no padding; the test also keeps the unsigned subtraction from
// wrapping round.
std::string Padded(const Field& field, std::size_t width) {
  return field.shown + std::string(width > field.plain.size() ? width - field.plain.size() : 0, ' ');
}

void WriteGoals(std::ostringstream& out, const BoardSnapshot& board) {
  out << "moves " << board.moves << "  goals:";
  if (board.goals.empty()) out << " none";
  for (const GoalSnapshot& goal : board.goals) {
    out << "  " << ItemTypeName(goal.colour) << ' ' << goal.shown;
    if (goal.pending != goal.shown) out << " (" << goal.pending << " to send)";
    if (goal.completed) out << " done";
  }
  out << '\n';
}

void WriteLegend(std::ostringstream& out, const BoardSnapshot& board) {
  // The set drops repeats and lists colours in enum order. Only colours that lie on the board or
  // in the current cell get in, not those that only a goal names.
  std::set<ItemType> colours;
  for (const CellSnapshot& cell : board.cells)
    for (const StackSnapshot& stack : cell.stacks) colours.insert(stack.colour);
  for (const StackSnapshot& stack : board.currentCell) colours.insert(stack.colour);
  if (colours.empty()) return;
  std::string line = "colours:";
  for (ItemType colour : colours) {
    const std::string entry = std::string(1, ' ') + ColourLetter(colour) + '=' + std::string(ItemTypeName(colour));
    if (line.size() + entry.size() > kLineWidth) {
      out << line << '\n';
      // Eight spaces, as wide as "colours:", so entries on further lines line up with the first.
      line = "        ";
    }
    line += entry;
  }
  out << line << '\n';
}
}  // namespace

char ColourLetter(ItemType colour) {
  const auto index = static_cast<std::size_t>(colour);
  return index < kLetters.size() ? kLetters[index] : '?';
}

std::string TurnSummary(const BoardSnapshot& before, const BoardSnapshot& after) {
  std::ostringstream out;
  // Every group counts, also one of a colour no goal wants or beyond what its goal needs.
  const int groups = std::max(after.groupsOfTenSent - before.groupsOfTenSent, 0);
  out << (groups == 0 ? std::string("No") : std::to_string(groups)) << (groups > 1 ? " groups" : " group")
      << " of ten";
  const char* separator = ": ";
  for (const GoalSnapshot& goal : after.goals) {
    out << separator << ItemTypeName(goal.colour) << ' ';
    if (goal.pending > 0)
      out << goal.pending << " left";
    else
      out << "done";
    separator = ", ";
  }
  // Moves that went up between the snapshots count as 0 used: 15 before and 14 after gives 1, 14
  // before and 15 after gives 0.
  const int used = std::max(before.moves - after.moves, 0);
  out << "; " << used << (used == 1 ? " move" : " moves") << " used, " << after.moves << " left\n";
  return out.str();
}

std::string RenderBoardText(const BoardSnapshot& board, BoardTextStyle style) {
  std::ostringstream out;
  WriteGoals(out, board);
  // The highest column number is the longest label, so margin - label.size() below cannot go under
  // zero.
  const std::string depthLabel = std::to_string(std::max(board.height - 1, 0));
  const std::size_t margin = depthLabel.size();
  // Every lane's column has the same width, whatever the stacks in it, so the board keeps its shape from
  // turn to turn; a cell whose stacks do not fit goes on over several lines of its column.
  std::size_t width = kColumnWidth;
  // The 3 is the " | " after the label. With one-digit labels, 7 lanes get 76 / 7 = 10 characters
  // each, while 5 lanes would get 15 and are cut to 13. The lower bound of 3 holds "()" and a
  // space. Without lanes the division is skipped.
  if (board.width > 0)
    width = std::clamp((kLineWidth - margin - 3) / static_cast<std::size_t>(board.width), std::size_t{3}, kColumnWidth);
  for (int column = board.height - 1; column >= 0; --column) {
    std::vector<std::vector<Field>> cells;
    std::size_t lineCount = 1;
    // Here row counts the lanes across the line and column is the depth.
    for (int row = 0; row < board.width; ++row) {
      cells.push_back(CellLines(board.At(row, column), style, width - 1));
      lineCount = std::max(lineCount, cells.back().size());
    }
    // Cells with fewer lines than the tallest one are filled with blanks, so the lanes to their
    // right stay in place.
    for (std::size_t part = 0; part < lineCount; ++part) {
      const std::string label = part == 0 ? std::to_string(column) : std::string();
      out << std::string(margin - label.size(), ' ') << label << " | ";
      std::string line;
      for (const std::vector<Field>& cell : cells) line += Padded(part < cell.size() ? cell[part] : Field{}, width);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << '\n';
    }
  }
  out << std::string(margin, ' ') << " +" << std::string(width * static_cast<std::size_t>(board.width) + 1, '-') << '\n';
  out << std::string(margin, ' ') << "   ";
  std::string lanes;
  for (int row = 0; row < board.width; ++row) lanes += Padded({std::to_string(row), std::to_string(row)}, width);
  while (!lanes.empty() && lanes.back() == ' ') lanes.pop_back();
  out << lanes << "  (lanes)\n";
  if (board.hasCurrentCell) {
    out << "current cell: " << (board.currentCell.empty() ? std::string("empty") : StackField(board.currentCell, style).shown);
    if (!board.currentCell.empty())
      out << "  (" << ColourLetter(board.currentCell.back().colour) << board.currentCell.back().disks << " lands first)";
    out << '\n';
  }
  WriteLegend(out, board);
  return out.str();
}

}  // namespace tenstack::app
