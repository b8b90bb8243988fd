/*
 * Prints the levels page by page and acts on what the player types. Run loops over showing a page,
 * reading a line and either turning the page, leaving or passing a number to Choose, which asks
 * the canvas to start the level. The current level and the kept stars are read from the canvas,
 * while the number of levels comes from the level manager. Levels are counted from 0 inside and
 * from 1 in what the player sees and types.
 */
#include "app/terminal_level_list.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/input_script.hpp"
#include "play/level_manager.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::app {

namespace {
int LevelCount() {
  const LevelManager* levels = LevelManager::instance;
  return levels != nullptr ? static_cast<int>(levels->GridLevels.size()) : 0;
}

// Rounds up: 41 levels at 20 a page give 60 / 20 = 3 pages. No levels still give one page, which
// keeps the clamps on the page number valid.
int PageCount(int levelCount) { return std::max((levelCount + kListedLevelsPerPage - 1) / kListedLevelsPerPage, 1); }

// "  > 12 **." : the marker, the number and the stars, or an x for a locked level.
std::string Entry(const KeptStars& stars, int level, int currentLevel) {
  const int won = stars.Of(level);
  // A level past the current one that has stars is not shown as locked.
  const bool locked = level > currentLevel && won == 0;
  std::string marks;
  // Always kMostStars characters, with a locked level's x padded by spaces, so the columns line
  // up.
  for (int s = 0; s < kMostStars; ++s) marks += locked ? (s == 0 ? 'x' : ' ') : s < won ? '*' : '.';
  char entry[32];
  std::snprintf(entry, sizeof entry, "%c%4d %s  ", level == currentLevel ? '>' : ' ', level + 1, marks.c_str());
  return entry;
}
}  // namespace

std::string LevelListPage(const KeptStars& stars, int levelCount, int currentLevel, int page) {
  const int pages = PageCount(levelCount);
  page = std::clamp(page, 0, pages - 1);
  std::string text = "Levels: " + std::to_string(stars.Total()) + " of " + std::to_string(levelCount * kMostStars) +
                     " stars, page " + std::to_string(page + 1) + " of " + std::to_string(pages) + "\n";
  const int first = page * kListedLevelsPerPage;
  const int last = std::min(first + kListedLevelsPerPage, levelCount);
  for (int level = first; level < last; ++level) {
    text += Entry(stars, level, currentLevel);
    // Ends the line after every fifth level and after the last one, so a short last line is closed
    // too. The spaces that separate entries are then trimmed from its end.
    if ((level - first) % kListedLevelsPerLine == kListedLevelsPerLine - 1 || level + 1 == last) {
      text.erase(text.find_last_not_of(' ') + 1);
      text += "\n";
    }
  }
  return text;
}

bool TerminalLevelList::Run() {
  const CanvasController* canvas = CanvasController::instance;
  if (canvas == nullptr) return true;
  const int count = LevelCount();
  int page = LevelListPageOf(canvas->MapCurrentLevel());
  for (;;) {
    out_ << "\n" << LevelListPage(canvas->keptStars, count, canvas->MapCurrentLevel(), page)
         << "* a star kept, . one to win, > the current level, x locked\n"
         << "level number = play it, n/p = next/previous page, Enter = back, q = quit> " << std::flush;
    std::string text;
    const LineRead read = ReadLine(in_, text);
    if (read == LineRead::End) return false;
    if (read == LineRead::TooLong) in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    text = TrimmedLine(text);
    if (text.empty()) return true;
    if (text == "q") return false;
    if (text == "n" || text == "p") {
      page = std::clamp(page + (text == "n" ? 1 : -1), 0, PageCount(count) - 1);
      continue;
    }
    // At most five digits get through, so std::stoi can neither throw nor overflow. An empty line
    // has already returned above.
    const bool number = text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
    // A number that Choose refuses has been explained there, and the loop shows the same page
    // again.
    if (number && Choose(std::stoi(text))) return true;
    if (!number) out_ << "Type a level number, n, p, Enter to go back, or q to quit.\n";
  }
}

bool TerminalLevelList::Choose(int levelNumber) {
  CanvasController* canvas = CanvasController::instance;
  const int index = levelNumber - 1;
  if (canvas == nullptr || index < 0 || index >= LevelCount()) {
    out_ << "There are levels 1 to " << LevelCount() << ".\n";
    return false;
  }
  // The current level is tested first because it is played on, not replayed; ReplayLevel gets only
  // the other levels.
  if (index == canvas->MapCurrentLevel()) {
    canvas->PlayProgressLevel();
  } else if (!canvas->ReplayLevel(index)) {
    out_ << "Level " << levelNumber << " is locked: win level " << canvas->MapCurrentLevel() + 1 << " first.\n";
    return false;
  }
  // A level that loads is replaced at the end of the frame.
  session_.Step();
  return true;
}

}  // namespace tenstack::app
