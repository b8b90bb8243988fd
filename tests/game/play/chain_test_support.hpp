#pragma once
// The game scene with a board laid out by hand: the level's own board is built and then emptied, and each
// cell is given the stacks a test names. Chain sequences are started the way the turn controller starts
// them, and every disk can be accounted for at any moment.
//
// A layout is one string per lane, one token per column: "R5" a cell with five Red disks, "B2+R4" a cell
// with a Blue stack of two under a Red stack of four, "-" an empty cell. Letters: R Red, B Blue, G Green,
// C Cyan, Y Yellow, P Pink, U Purple, O Orange, L LightGreen, D DarkBlue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "board/utils_class.hpp"
#include "core/global_variables.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "game/spine_test_support.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_sequence_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/sphere_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::testing_support {

using StackSpec = std::vector<std::pair<ItemType, int>>;

inline ItemType ColourOfLetter(char letter) {
  static const std::map<char, ItemType> colours{
      {'R', ItemType::Red},    {'B', ItemType::Blue},   {'G', ItemType::Green},      {'C', ItemType::Cyan},
      {'Y', ItemType::Yellow}, {'P', ItemType::Pink},   {'U', ItemType::Purple},     {'O', ItemType::Orange},
      {'L', ItemType::LightGreen}, {'D', ItemType::DarkBlue}};
  return colours.at(letter);
}

// "B2+R4" -> {{Blue, 2}, {Red, 4}}; "-" -> {}.
inline StackSpec ParseCell(const std::string& token) {
  StackSpec stacks;
  if (token == "-") return stacks;
  std::stringstream parts(token);
  std::string part;
  while (std::getline(parts, part, '+')) stacks.emplace_back(ColourOfLetter(part[0]), std::stoi(part.substr(1)));
  return stacks;
}

// Stands in for the turn controller: starts chain sequences on its own component and records what they
// tell it, with the frame it heard it in.
class ChainStarter : public engine::Component {
 public:
  struct Heard {
    std::string event;
    int frame;
  };
  std::vector<Heard> heard;
  int running = 0;

  StackSlotSequenceController* Start(ObjectStackUpController* merged, int lane) {
    StackSlotSequenceController* chain = ObjectPooling::instance->GetStackSlotSequenceController();
    chain->OneJumpRaisedEvent.Subscribe([this] { heard.push_back({"OneJump", engine::Time::frameCount()}); });
    chain->CompletedEvent.Subscribe([this] {
      heard.push_back({"Completed", engine::Time::frameCount()});
      --running;
    });
    ++running;
    StartRoutine(chain->StartSequence(merged, lane));
    return chain;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const Heard& h : heard) names.push_back(h.event);
    return names;
  }
};

struct ChainBoard {
  ChainBoard(int lanes, int depth, std::vector<GoalDefinition> goals = {{ItemType::Red, 3}, {ItemType::Blue, 3}}) {
    game.content.levels[0] = MakeLevel(lanes, depth, std::move(goals), 30);
    game.store.SetInt("TUTORIAL1", 1);
    engine::Random::InitState(11);
    game.Open();
    game.Step();
    EXPECT_GE(StepUntil([this] { return BoardBuilt(); }, 2000), 0) << "the level's board was never built";
    Empty();
    starter = game.engine->activeScene()->CreateNode("ChainStarter")->AddComponent<ChainStarter>();
  }

  Grid& grid() const { return *GridManager::instance->grid; }
  MultiObjectController* Cell(int lane, int column) const {
    return GridExtensions::GetElement<MultiObjectController>(grid(), lane, column);
  }
  ObjectStackUpController* Top(int lane, int column) const {
    return Cell(lane, column)->GetTopFromObjectStackUpControllerStack();
  }
  // The top stack's colour and count as a token ("R4"), "-" for an empty cell.
  std::string TopToken(int lane, int column) const {
    static const char letters[] = "RBGCYPUOLD";
    ObjectStackUpController* top = Top(lane, column);
    if (!top) return "-";
    std::string token(1, letters[static_cast<int>(top->ItemType)]);
    token += std::to_string(top->stackedDisks->Count());
    return token;
  }
  // Every cell's top stack, lane by lane, in layout notation.
  std::vector<std::string> Tops() const {
    std::vector<std::string> lanes;
    for (int lane = 0; lane < grid().width; ++lane) {
      std::string text;
      for (int column = 0; column < grid().height; ++column) {
        if (column > 0) text += ' ';
        text += TopToken(lane, column);
      }
      lanes.push_back(text);
    }
    return lanes;
  }

  void Lay(const std::vector<std::string>& lanes) {
    ASSERT_EQ(static_cast<int>(lanes.size()), grid().width);
    for (int lane = 0; lane < grid().width; ++lane) {
      std::stringstream tokens(lanes[static_cast<std::size_t>(lane)]);
      std::string token;
      for (int column = 0; column < grid().height; ++column) {
        ASSERT_TRUE(static_cast<bool>(tokens >> token)) << "lane " << lane << " is short";
        Fill(lane, column, ParseCell(token));
      }
    }
    initialDisks = DisksOnStacks();
  }
  void Fill(int lane, int column, const StackSpec& stacks) {
    std::vector<StackObjectDefinition> definitions;
    for (const auto& [colour, count] : stacks) definitions.push_back({colour, count});
    MultiObjectController* cell = Cell(lane, column);
    ASSERT_GE(RunToEnd(cell->StartRoutine(cell->InitializeStackUpControllerAsync(definitions))), 0);
  }

  // A cell off the board, like the current cell, holding these stacks once built.
  MultiObjectController* LooseCell(const StackSpec& stacks) {
    MultiObjectController* cell = nullptr;
    UtilsClass::CreateGridObject(GridManager::instance->StackContainer, -1, -1, {0.0f, 0.0f, -3.0f},
                                 {1.0f, 1.0f, 1.0f}, false, cell);
    std::vector<StackObjectDefinition> definitions;
    for (const auto& [colour, count] : stacks) definitions.push_back({colour, count});
    EXPECT_GE(RunToEnd(cell->StartRoutine(cell->InitializeStackUpControllerAsync(definitions))), 0);
    initialDisks = DisksOnStacks();
    return cell;
  }
  // A chain sequence out of its pool, reading this board, for calling its steps one by one.
  StackSlotSequenceController* IdleChain() const {
    StackSlotSequenceController* chain = ObjectPooling::instance->GetStackSlotSequenceController();
    chain->grid = &grid();
    return chain;
  }
  // The slot of the cell a stack stands in.
  static std::pair<int, int> Where(const ObjectStackUpController* stack) {
    const engine::Node* parent = stack->transform()->parent();
    const MultiObjectController* cell = parent ? parent->GetComponent<MultiObjectController>() : nullptr;
    return cell ? std::pair{cell->RowIndex(), cell->ColumnIndex()} : std::pair{-9, -9};
  }
  static std::vector<std::pair<int, int>> Where(const std::vector<ObjectStackUpController*>& stacks) {
    std::vector<std::pair<int, int>> slots;
    for (const ObjectStackUpController* stack : stacks) slots.push_back(Where(stack));
    return slots;
  }

  // As the turn controller's merge does: the chain starts from the entry cell's top stack.
  StackSlotSequenceController* StartChain(int lane) { return starter->Start(Top(lane, 0), lane); }
  bool ChainsDone() const { return starter->running == 0; }
  int RunChains(int limit = 3000) {
    return StepUntil([this] { return ChainsDone(); }, limit);
  }

  void Step(int frames = 1) { game.Step(frames); }
  int StepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      game.Step();
    }
    return -1;
  }
  int RunToEnd(engine::RoutineHandle handle, int limit = 1200) {
    return StepUntil([handle] { return !handle.IsRunning(); }, limit);
  }

  // Every component of that kind whose node is out of its pool, wherever it stands.
  template <typename T>
  std::vector<T*> Live() const {
    std::vector<T*> live;
    for (engine::Node* root : game.engine->activeScene()->roots())
      for (T* component : root->GetComponentsInChildren<T>(true))
        if (component->transform()->activeSelf()) live.push_back(component);
    return live;
  }
  std::vector<ObjectStackUpController*> LiveStacks() const { return Live<ObjectStackUpController>(); }
  int DisksOnStacks() const {
    int total = 0;
    for (const ObjectStackUpController* stack : LiveStacks()) total += stack->stackedDisks->Count();
    return total;
  }
  int ActiveDisks() const { return ObjectPooling::instance->baseObjectPool->CountActive(); }

  // Every disk out of its pool is on exactly one live stack's pile, flies in a group of ten under its
  // carrier, or is on its own between two stacks (handed over, not yet taken in); no pile holds a pooled
  // disk. Returns the disks off the piles. A disk that was lost stays off the piles for good, which
  // ExpectSettledWith catches.
  int ExpectDisksAccountedFor() const {
    std::set<const engine::Node*> onPiles;
    for (const ObjectStackUpController* stack : LiveStacks()) {
      for (const engine::Node* disk : *stack->stackedDisks) {
        EXPECT_TRUE(onPiles.insert(disk).second) << "a disk lies on two piles";
        EXPECT_TRUE(disk->activeSelf()) << "a pile holds a disk that is back in its pool";
      }
    }
    std::map<const engine::Node*, int> groups;
    int inFlight = 0;
    for (const SphereObjectController* sphere : Live<SphereObjectController>()) {
      const engine::Node* disk = sphere->transform();
      if (onPiles.contains(disk)) continue;
      ++inFlight;
      const engine::Node* parent = disk->parent();
      if (parent && parent->GetComponent<SphereObjectController>()) {
        ++groups[parent];
      } else if (HasDiskChildren(*disk)) {
        ++groups[disk];
      } else {
        EXPECT_EQ(parent, nullptr) << "a disk off the piles hangs under something other than a group's carrier";
      }
    }
    for (const auto& [carrier, size] : groups)
      EXPECT_EQ(size, GlobalVariables::MajorGameValue) << "a group of other than ten";
    EXPECT_EQ(ActiveDisks(), static_cast<int>(onPiles.size()) + inFlight);
    return inFlight;
  }
  // Quiet board: nothing in flight, every cell's pile holds live stacks parented to it, every stack counts
  // its disks and carries them as children, and the board holds what it was laid with less the groups sent.
  void ExpectSettledWith(int groupsSent) const {
    EXPECT_EQ(ExpectDisksAccountedFor(), 0);
    EXPECT_EQ(DisksOnStacks(), initialDisks - groupsSent * GlobalVariables::MajorGameValue);
    std::set<const ObjectStackUpController*> onCells;
    // The board's cells and the current cell, if there is one.
    for (MultiObjectController* cell : Live<MultiObjectController>()) {
      EXPECT_EQ(cell->StackUpGroupCount, cell->ObjectStackUpControllerStack.Count());
      for (const ObjectStackUpController* stack : cell->ObjectStackUpControllerStack) {
        EXPECT_TRUE(onCells.insert(stack).second) << "a stack stands in two places";
        EXPECT_TRUE(stack->transform()->activeSelf()) << "a cell holds a stack that is back in its pool";
        EXPECT_EQ(stack->transform()->parent(), cell->transform());
        EXPECT_EQ(stack->Value(), stack->stackedDisks->Count());
        for (const engine::Node* disk : *stack->stackedDisks) {
          EXPECT_EQ(disk->parent(), stack->transform());
          EXPECT_EQ(disk->GetComponent<SphereObjectController>()->GetItemType(), stack->ItemType);
        }
      }
    }
    EXPECT_EQ(onCells.size(), LiveStacks().size()) << "a live stack stands on no cell";
  }

  GoalImageHandler* Goal(ItemType colour) const {
    for (GoalImageHandler* tile : UIController::instance->goalImageHandlers)
      if (tile->itemType == colour) return tile;
    return nullptr;
  }

  SpineGame game;
  ChainStarter* starter = nullptr;
  int initialDisks = 0;

 private:
  // The level's board is built and its first current cell made (a cell mid-build holds a stack that is
  // not on its pile yet).
  bool BoardBuilt() const {
    if (!GridManager::instance || !GridManager::instance->grid) return false;
    for (const MultiObjectController* cell : GridExtensions::GetElements<MultiObjectController>(grid()))
      if (!cell || !cell->IsInitializeStackUpControllerDone) return false;
    return InteractionController::instance && InteractionController::instance->IsCenterObjectInitialized;
  }
  // Every disk and stack of the level's own board back to its pool; the empty cells stay in their slots.
  void Empty() {
    for (MultiObjectController* cell : GridExtensions::GetElements<MultiObjectController>(grid())) {
      while (cell->GetTopFromObjectStackUpControllerStack()) {
        ObjectStackUpController* stack = cell->RemoveTopbjectStackUpControllerStack();
        while (!stack->stackedDisks->Empty()) {
          engine::Node* disk = stack->stackedDisks->Pop();
          disk->SetParent(nullptr, true);
          disk->GetComponent<BaseObjectController>()->ReleaseToPool();
        }
        stack->transform()->SetParent(nullptr, true);
        stack->ReleaseToPool();
      }
      cell->HideeText();
    }
  }
  static bool HasDiskChildren(const engine::Node& disk) {
    return std::any_of(disk.children().begin(), disk.children().end(),
                       [](const engine::Node* child) { return child->GetComponent<SphereObjectController>() != nullptr; });
  }
};

}  // namespace tenstack::testing_support
