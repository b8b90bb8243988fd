#pragma once
// The game in a terminal: the board is printed as text, the player types the lane to throw into, `r` to
// restart (confirmed with `y` while the level is in play), `m` for the levels and their stars (where a won
// level can be played again), and, on the win panel, `n` for the next level. Any script command is taken
// too (`wait 2`, `dump state.json`, ...); `q` or the end of input quits. What cannot be done now is told in
// the game's words, never as a script's error; a win tells the coins it earned and the stars it lit.
#include <istream>
#include <ostream>

#include "app/board_text.hpp"
#include "app/command_player.hpp"
#include "app/game_session.hpp"

namespace tenstack::app {

class TerminalGame {
 public:
  TerminalGame(GameSession& session, std::istream& in, std::ostream& out, BoardTextStyle style)
      : session_(session), player_(session), in_(in), out_(out), style_(style) {}

  RunStatus Play();

 private:
  // What a typed line asks for; an unreadable line is explained and asked again; the level list has
  // been shown (and may have loaded another level).
  enum class Answer { Command, Quit, Retry, Listed };
  Answer Read(const char* prompt, bool levelOver, ScriptCommand& command);
  bool ConfirmRestart();
  void ShowBoard();
  void ShowResult();

  GameSession& session_;
  CommandPlayer player_;
  std::istream& in_;
  std::ostream& out_;
  BoardTextStyle style_;
  int line_ = 0;
  bool stackOrderShown_ = false;
  bool undoShown_ = false;
};

}  // namespace tenstack::app
