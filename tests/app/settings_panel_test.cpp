// The settings panel played by touch: its switches are kept in the save across runs, and while it is open
// the board takes no throw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "audio/recording_feedback.hpp"
#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "core/colour_symbols.hpp"
#include "core/player_settings.hpp"
#include "engine/camera.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/rendering/world_text.hpp"
#include "play/board_snapshot.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/goal_image_handler.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

void Tap(GameSession& session, const engine::Node* node) { testing_support::TapControl(session, node); }
// The name is looked up in the active scene at each tap. Sound, Music and Colour Symbols rows each
// have a child called "Switch", so those are reached through SwitchOf and the node overload, not
// by that name alone.
void Tap(GameSession& session, const std::string& nodeName) {
  Tap(session, session.engine().activeScene()->Find(nodeName));
}

// A drag of the current cell a lane to the side and a release, as a player's finger would do it.
void DragTheCurrentCell(GameSession& session) {
  // Both ends of the drag are fixed from the cell's place before the touch, since the cell may
  // move once the finger holds it. They are projected through the camera because touches are
  // queued in screen coordinates while the cell stands in world units.
  const engine::Vec3 cell = CurrentCell()->transform()->position();
  const engine::Vec3 from = engine::Camera::main->WorldToScreenPoint(cell);
  const engine::Vec3 to = engine::Camera::main->WorldToScreenPoint(cell + engine::Vec3{1.0f, 0.0f, 0.0f});
  engine::Input& input = session.engine().input();
  input.QueueTouch(0, engine::PointerAction::Down, from.x, from.y);
  // A failed assertion leaves only this helper, not the test that called it.
  ASSERT_TRUE(session.Step());
  // Twenty steps, one frame each, so that the game sees a finger travelling and not a jump. With
  // from.x at 100 and to.x at 200, frame 1 is at 105 and frame 20 at exactly 200; the height stays
  // at from.y throughout.
  for (int frame = 1; frame <= 20; ++frame) {
    const float t = static_cast<float>(frame) / 20.0f;
    input.QueueTouch(0, engine::PointerAction::Move, from.x + (to.x - from.x) * t, from.y);
    ASSERT_TRUE(session.Step());
  }
  input.QueueTouch(0, engine::PointerAction::Up, to.x, to.y);
  // Sixty more frames let the release play out before the caller reads the count of moves.
  for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(session.Step());
}

// Keys are compared as text, not as pointers. The result refers into the controller's own list, so
// it must not be kept longer than that list.
const CanvasController::SettingSwitch& SwitchOf(const char* key) {
  for (const CanvasController::SettingSwitch& line : CanvasController::instance->settingSwitches)
    if (std::string(line.key) == key) return line;
  // ASSERT macros cannot be used in a function that returns a value, so an unknown key is recorded
  // as a failure and the first switch stands in for it. That needs a list with at least one
  // switch.
  ADD_FAILURE() << "no switch for " << key;
  return CanvasController::instance->settingSwitches.front();
}

// Gives each test a save file that starts out absent and is removed afterwards. Games started one
// after the other within a test share it, which is how a second run can be checked.
class SettingsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side off each other's save. Tests within
    // one process get the same path, so they rely on the clean-up between them.
    save_ = std::filesystem::temp_directory_path() / ("tenstack_settings_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(save_);
  }
  void TearDown() override {
    // The empty suffix is the save itself, the others are the side files SQLite may leave beside
    // it. Games are locals of the test body, so they are gone before this runs; removing a file
    // that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(save_.string() + suffix);
  }
  SessionSettings OnTheSave() const {
    SessionSettings settings = testing_support::QuietSettings();
    settings.save = save_.string();
    return settings;
  }

  std::filesystem::path save_;
};

TEST_F(SettingsPanel, StartsWithSoundAndMusicOnSymbolsOffAndNoVibrationSwitchOnADeviceThatCannotVibrate) {
  HeadlessGame game(testing_support::SmallContent(), OnTheSave());
  ASSERT_TRUE(game.StepUntilInput());
  Tap(*game.session, "SettingsButton");
  ASSERT_TRUE(CanvasController::instance->SettingsPanelOpen());
  struct Case {
    const char* key;
    bool on;
  };
  for (const Case c : {Case{settings::kSound, true}, Case{settings::kMusic, true}, Case{settings::kVibration, true},
                       Case{settings::kColourSymbols, false}}) {
    EXPECT_EQ(settings::Get(c.key), c.on) << c.key;
    // The knob stands right of its centre when on and left when off, so this checks what the
    // player sees against the stored setting.
    EXPECT_EQ(SwitchOf(c.key).knob->anchoredPosition.x > 0.0f, c.on) << c.key;
  }
  EXPECT_TRUE(SwitchOf(settings::kSound).row->activeInHierarchy());
  EXPECT_TRUE(SwitchOf(settings::kMusic).row->activeInHierarchy());
  // Music stands right under Sound.
  const auto height = [](const char* key) { return SwitchOf(key).row->GetComponent<engine::RectTransform>()->anchoredPosition.y; };
  // A greater y is higher on the panel: Sound, then Music, then the place of Vibration, which is
  // read even though that row is hidden.
  EXPECT_LT(height(settings::kMusic), height(settings::kSound));
  EXPECT_GT(height(settings::kMusic), height(settings::kVibration));
  // Only the row is hidden; the vibration setting itself still reads as on in the loop above.
  EXPECT_FALSE(SwitchOf(settings::kVibration).row->activeInHierarchy());
}

TEST_F(SettingsPanel, SwitchesTurnedByTouchAreKeptForTheNextRun) {
  {
    // The inner block ends this game before the next one opens the same save.
    HeadlessGame game(testing_support::SmallContent(), OnTheSave());
    ASSERT_TRUE(game.StepUntilInput());
    Tap(*game.session, "SettingsButton");
    Tap(*game.session, SwitchOf(settings::kSound).row->FindChild("Switch"));
    Tap(*game.session, SwitchOf(settings::kMusic).row->FindChild("Switch"));
    Tap(*game.session, SwitchOf(settings::kColourSymbols).row->FindChild("Switch"));
    EXPECT_FALSE(settings::SoundOn());
    EXPECT_FALSE(settings::MusicOn());
    EXPECT_TRUE(settings::ColourSymbolsOn());
    EXPECT_LT(SwitchOf(settings::kSound).knob->anchoredPosition.x, 0.0f) << "shown off at once";
    Tap(*game.session, "CloseButton");
    EXPECT_FALSE(CanvasController::instance->SettingsPanelOpen());
  }
  HeadlessGame again(testing_support::SmallContent(), OnTheSave());
  // The fallback of -1 tells a switch stored as off, which is 0, from one never stored.
  EXPECT_EQ(again.session->store().GetInt(settings::kSound, -1), 0);
  EXPECT_EQ(again.session->store().GetInt(settings::kMusic, -1), 0);
  EXPECT_EQ(again.session->store().GetInt(settings::kColourSymbols, -1), 1);
  ASSERT_TRUE(again.StepUntilInput());
  Tap(*again.session, "SettingsButton");
  EXPECT_LT(SwitchOf(settings::kSound).knob->anchoredPosition.x, 0.0f) << "shown off";
  EXPECT_GT(SwitchOf(settings::kColourSymbols).knob->anchoredPosition.x, 0.0f) << "shown on";
  // Turned back on, it is on for the rest of the run too.
  Tap(*again.session, SwitchOf(settings::kSound).row->FindChild("Switch"));
  // Read while the game is still running, so the new value must reach the store without waiting
  // for the end of the run.
  EXPECT_EQ(again.session->store().GetInt(settings::kSound, -1), 1);
}

TEST_F(SettingsPanel, WhileItIsOpenTheBoardTakesNoThrowAndClosingItReturnsToPlay) {
  // Declared before the game, so it is destroyed after it.
  audio::RecordingFeedback recorder;
  HeadlessGame game(testing_support::SmallContent(), OnTheSave());
  ASSERT_TRUE(game.StepUntilInput());
  const int moves = BoardSnapshot::Read().moves;
  Tap(*game.session, "SettingsButton");
  ASSERT_TRUE(CanvasController::instance->SettingsPanelOpen());
  EXPECT_FALSE(InputAccepted());

  DragTheCurrentCell(*game.session);
  EXPECT_EQ(BoardSnapshot::Read().moves, moves);
  // Opening the panel may sound the button; any other cue would mean that the drag had reached the
  // board.
  for (const audio::HeardCue& cue : recorder.heard) EXPECT_EQ(cue.cue, Cue::Button) << CueName(cue.cue);

  Tap(*game.session, "CloseButton");
  ASSERT_TRUE(InputAccepted());
  // The same drag now costs one move, say from 20 to 19, which shows that it was the open panel
  // that stopped the first one.
  DragTheCurrentCell(*game.session);
  EXPECT_EQ(BoardSnapshot::Read().moves, moves - 1);
}

// The icons of the counts now shown on the board and over the current cell, and whether each goal tile
// shows its symbol.
struct ShownSymbols {
  // Hidden counts are left out, so an index here does not lead back to a cell; goalSymbols has an
  // entry for each goal tile, shown or not.
  std::vector<std::string> countIcons;
  std::vector<bool> goalSymbols;
};
ShownSymbols Shown() {
  ShownSymbols shown;
  std::vector<MultiObjectController*> cells = GridExtensions::GetElements<MultiObjectController>(*GridManager::instance->grid);
  cells.push_back(CurrentCell());
  for (const MultiObjectController* cell : cells)
    if (cell && cell->stackedCountLabel->node()->activeInHierarchy()) shown.countIcons.push_back(cell->stackedCountLabel->icon);
  for (const GoalImageHandler* goal : UIController::instance->goalImageHandlers)
    shown.goalSymbols.push_back(goal->symbolImage->node()->activeInHierarchy());
  return shown;
}

TEST_F(SettingsPanel, TheColourSymbolsSwitchShowsAndHidesASymbolOnEveryCountAndGoalAtOnce) {
  HeadlessGame game(testing_support::SmallContent(), OnTheSave());
  ASSERT_TRUE(game.StepUntilInput());
  ShownSymbols before = Shown();
  // Without these two checks the loops below would pass on empty lists.
  ASSERT_FALSE(before.countIcons.empty());
  ASSERT_FALSE(before.goalSymbols.empty());
  for (const std::string& icon : before.countIcons) EXPECT_EQ(icon, "");
  for (bool shown : before.goalSymbols) EXPECT_FALSE(shown);

  Tap(*game.session, "SettingsButton");
  Tap(*game.session, SwitchOf(settings::kColourSymbols).row->FindChild("Switch"));
  const ShownSymbols on = Shown();
  // The switch changes the icons only: as many counts are shown as before.
  ASSERT_EQ(on.countIcons.size(), before.countIcons.size());
  std::vector<MultiObjectController*> cells = GridExtensions::GetElements<MultiObjectController>(*GridManager::instance->grid);
  for (const MultiObjectController* cell : cells) {
    if (!cell || !cell->stackedCountLabel->node()->activeInHierarchy()) continue;
    // The symbol follows the object on top of the stack.
    EXPECT_EQ(cell->stackedCountLabel->icon, ColourSymbolSprite(cell->GetTopFromObjectStackUpControllerStack()->ItemType));
  }
  for (bool shown : on.goalSymbols) EXPECT_TRUE(shown);
  for (const GoalImageHandler* goal : UIController::instance->goalImageHandlers)
    EXPECT_EQ(goal->symbolImage->sprite, ColourSymbolSprite(goal->itemType));

  Tap(*game.session, SwitchOf(settings::kColourSymbols).row->FindChild("Switch"));
  // Looping over a data member of the returned value keeps the whole value alive until the loop
  // ends.
  for (const std::string& icon : Shown().countIcons) EXPECT_EQ(icon, "");
  for (bool shown : Shown().goalSymbols) EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace tenstack::app
