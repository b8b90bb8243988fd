/*
 * Plays run after run of the game in one process and sorts out how they ended. RunSoak loads the
 * content, has SoakRunner play the run numbers in order, and passes the results to the summary and
 * the progress. The runner keeps one GameSession across levels and drops it after a failed one, so
 * that the next level builds its own. Before a scene loads, the store is wiped and the random
 * source seeded, which lets a run be replayed from its number.
 */
#include "app/soak_runner.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "app/autoplayer.hpp"
#include "app/soak_progress.hpp"
#include "core/first_onboarding_step.hpp"
#include "engine/random.hpp"
#include "engine/storage.hpp"

namespace tenstack::app {

namespace {
SoakLevel::Problem ProblemOf(const GameSession& session) {
  if (session.status().ok()) return SoakLevel::Problem::Stall;  // the bot could not go on
  const std::optional<InvariantViolation>& violation = session.violation();
  // A failed status without a recorded violation also counts as a stall.
  return violation && !violation->IsStall() ? SoakLevel::Problem::Violation : SoakLevel::Problem::Stall;
}

// The seed to replay with is the run number: a soak of one run starting at g plays run g, which
// picks the level as well.
std::string ProblemLine(const SoakLevel& level) {
  std::string line = "soak: run ";
  line += std::to_string(level.run);
  line += " (level index ";
  line += std::to_string(level.level);
  line += ", seed ";
  line += std::to_string(level.seed);
  line += level.problem == SoakLevel::Problem::Violation ? "): " : "): stall: ";
  line += level.message;
  line += "; replay it with --soak 1 --seed ";
  line += std::to_string(level.run);
  return line;
}
}  // namespace

SoakRunner::SoakRunner(const scenes::GameContent& content, InvariantChecker::Settings invariants, PlayerKind player)
    : content_(content), invariants_(invariants), player_(player) {}

SoakRunner::~SoakRunner() = default;

int SoakRunner::levelCount() const { return static_cast<int>(content_.levels.size()); }

GameSession& SoakRunner::Session() {
  // Made on first use and again after Play has dropped a broken one.
  if (!session_) {
    SessionSettings settings;
    settings.save = ":memory:";
    settings.invariants = invariants_;
    settings.echoLog = false;
    session_ = std::make_unique<GameSession>(content_, settings);
  }
  return *session_;
}

void SoakRunner::PrepareStore(int level) {
  engine::KeyValueStore& store = engine::Storage::Current();
  // Wiped first, so that nothing an earlier level saved reaches this one.
  store.DeleteAll();
  store.SetInt("level", level);
  store.SetInt("currentLevel", level);
  // Every level past the first is reached by a player who has done the first onboarding step.
  if (level > 0) store.SetInt(onboarding::kFirstStepKey, 1);
}

SoakLevel SoakRunner::PlayRun(std::uint64_t run) {
  // At least 1, since a remainder by zero is undefined. With 100 levels, run 205 plays level index
  // 5 with seed 205.
  const auto count = static_cast<std::uint64_t>(std::max(levelCount(), 1));
  SoakLevel played = Play(static_cast<int>(run % count), run);
  played.run = run;
  return played;
}

SoakLevel SoakRunner::Play(int level, std::uint64_t seed) {
  GameSession& session = Session();
  PrepareStore(level);
  // Seeded just before the scene is built, so that the level does not depend on what came before it.
  engine::Random::InitState(seed);
  const std::int64_t firstFrame = session.frame();
  session.engine().LoadSceneImmediately(scenes::kGameScene);

  SoakLevel played;
  played.level = level;
  played.seed = seed;
  Autoplayer bot(session, seed, player_);
  LevelResult result;
  const RunStatus status = bot.PlayLevel(result);
  // The session's frame counter runs on from level to level, so a level's own frames are the
  // difference.
  played.frames = session.frame() - firstFrame;
  played.won = result.won;
  if (!status.ok()) {
    // ProblemOf reads the session, so it has to run before the reset below.
    played.problem = ProblemOf(session);
    played.message = status.message;
    session_.reset();
  }
  return played;
}

int RunSoak(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
  std::string problems;
  std::optional<scenes::GameContent> content = LoadContent(options.levels, problems);
  // Written before the check, so that the reasons show when there is no content to play.
  err << problems;
  if (!content) return RunStatus::kBadInput;
  InvariantChecker::Settings invariants;
  invariants.fullCheckEveryFrame = options.checkEveryFrame;
  if (options.stallSeconds) invariants.stallSeconds = *options.stallSeconds;

  const auto start = std::chrono::steady_clock::now();
  const int levels = options.soak.value_or(0);
  const std::uint64_t firstRun = options.seed.value_or(0);
  SoakRunner runner(*content, invariants, options.player);
  SoakProgress progress(err, terminal, levels);
  SoakSummary summary;
  for (int i = 0; i < levels; ++i) {
    // With --seed 1000 and --soak 3 the runs are 1000, 1001 and 1002.
    const SoakLevel played = runner.PlayRun(firstRun + static_cast<std::uint64_t>(i));
    summary.Add(played);
    if (played.problem != SoakLevel::Problem::None) progress.Note(ProblemLine(played));
    progress.Update(summary);
  }
  progress.Finish();
  summary.peakResidentKiB = PeakResidentKiB();
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  summary.Print(out);
  return summary.problems() > 0 ? RunStatus::kBroken : RunStatus::kOk;
}

}  // namespace tenstack::app
