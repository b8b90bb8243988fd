#pragma once
// Headless sessions for the runner's tests: the real scenes on a small level list of their own, or on
// the shipped levels, with a memory store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_queries.hpp"
#include "app/game_session.hpp"
#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "core/level_loader.hpp"
#include "engine/interface/rect_transform.hpp"
#include "game/spine_test_support.hpp"
#include "play/interaction_controller.hpp"

namespace tenstack::testing_support {

// Levels with the shipped theme: an odd number of lanes, so that the onboarding's lane at x = 1 exists.
inline scenes::GameContent SmallContent() {
  scenes::GameContent content;
  content.levels.push_back(MakeLevel(3, 3, {{ItemType::Red, 3}, {ItemType::Blue, 2}}, 8));
  content.levels.push_back(MakeLevel(5, 4, {{ItemType::Red, 2}, {ItemType::Blue, 1}}, 12));
  ThemeLoadResult shipped = LoadThemeFile(DefaultThemePath());
  if (shipped.ok()) content.theme = shipped.theme.value();
  return content;
}

inline scenes::GameContent ShippedContent() {
  engine::Result<scenes::GameContent> content = app::LoadContent("");
  return content ? std::move(*content) : scenes::GameContent{};
}

inline app::SessionSettings QuietSettings(std::uint64_t seed = 1) {
  app::SessionSettings settings;
  settings.seed = seed;
  settings.echoLog = false;
  // Past the first onboarding step, unless a test wants it.
  settings.sets = {{"TUTORIAL1", "1"}};
  return settings;
}

// What a command line run headless, as main() would run it, returned and wrote.
struct RunResult {
  int exitCode = 0;
  std::string out;
  std::string err;
};

// Parses the arguments (after the program name) and runs them headless with streams of their own; `typed`
// is the standard input.
inline RunResult RunCommandLine(std::vector<std::string> args, const std::string& typed = {}) {
  args.insert(args.begin(), "tenstack");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream err;
  app::ParseResult parsed = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), err);
  RunResult run;
  if (parsed.exitCode) {
    run.exitCode = *parsed.exitCode;
    run.err = err.str();
    return run;
  }
  std::istringstream in(typed);
  std::ostringstream out;
  run.exitCode = app::RunHeadless(parsed.options, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// A session whose content lives as long as it does.
struct HeadlessGame {
  explicit HeadlessGame(scenes::GameContent gameContent = SmallContent(), app::SessionSettings settings = QuietSettings())
      : content(std::move(gameContent)), session(std::make_unique<app::GameSession>(content, settings)) {}

  bool StepUntilInput() { return session->StepUntil(app::InputAccepted, 60.0); }

  scenes::GameContent content;
  std::unique_ptr<app::GameSession> session;
};

// A tap of finger 0 on the middle of a control that shows: down in one frame, up in the next, and a frame
// for what the click does.
inline void TapControl(app::GameSession& session, const engine::Node* node) {
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->activeInHierarchy()) << node->name();
  const engine::Vec2 at = node->GetComponent<engine::RectTransform>()->ScreenRect().center();
  session.engine().input().QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
  ASSERT_TRUE(session.Step());
  session.engine().input().QueueTouch(0, engine::PointerAction::Up, at.x, at.y);
  ASSERT_TRUE(session.Step());
  ASSERT_TRUE(session.Step());
}

}  // namespace tenstack::testing_support
