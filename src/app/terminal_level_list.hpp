#pragma once
// The terminal game's level list (`m`): the levels with their kept stars, a page at a time, opening at
// the page of the current level; a won level's number plays it again, the current one's plays on.
#include <istream>
#include <ostream>
#include <string>

#include "app/game_session.hpp"
#include "ui/kept_stars.hpp"

namespace tenstack::app {

inline constexpr int kListedLevelsPerPage = 20;
inline constexpr int kListedLevelsPerLine = 5;

// One page of the list: a heading with the total of stars and the page, then the levels, five a line:
// "*" a star kept, "." one still to win, ">" before the current level, "x" a locked level.
std::string LevelListPage(const KeptStars& stars, int levelCount, int currentLevel, int page);
// The page that holds a level.
inline int LevelListPageOf(int levelIndex) { return levelIndex / kListedLevelsPerPage; }

class TerminalLevelList {
 public:
  TerminalLevelList(GameSession& session, std::istream& in, std::ostream& out) : session_(session), in_(in), out_(out) {}

  // Shows pages until the player picks a level (then its scene is loading) or goes back (an empty line).
  // Returns false once the input has ended or the player quits (q).
  bool Run();

 private:
  // What the typed level number does; true when a level is loading.
  bool Choose(int levelNumber);

  GameSession& session_;
  std::istream& in_;
  std::ostream& out_;
};

}  // namespace tenstack::app
