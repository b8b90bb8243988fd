/*
 * Turns a candidate's measured figures into a single verdict, and can refuse a board from the
 * level alone, before any game is spent on it.
 */
#include "app/levelgen/candidate_check.hpp"

namespace tenstack::app::levelgen {

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Kept: return "kept";
    case Verdict::TooEasy: return "too easy";
    case Verdict::TooHard: return "too hard";
    case Verdict::BotLoses: return "the bot loses too often";
    case Verdict::TurnTooLong: return "a throw kept input closed too long";
    case Verdict::ChainsLikely: return "long chains likely";
  }
  return "?";
}

Verdict JudgeCandidate(const LevelTarget& target, const CandidateFigures& figures) {
  // Every comparison is strict, so a figure exactly at its limit passes: a casual rate equal to
  // keepMost or keepLeast is still kept.
  if (figures.longestInputClosedSeconds > kKeepMostInputClosedSeconds) return Verdict::TurnTooLong;
  if (figures.botWinRate < kKeepLeastBotWinRate) return Verdict::BotLoses;
  if (figures.casualWinRate > target.keepMost) return Verdict::TooEasy;
  if (figures.casualWinRate < target.keepLeast) return Verdict::TooHard;
  return Verdict::Kept;
}

bool WorthPlaying(const Level& level) { return !LongChainsLikely(level); }

}  // namespace tenstack::app::levelgen
