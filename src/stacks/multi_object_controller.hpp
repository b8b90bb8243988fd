#pragma once
// A stack cell: one slot of the board, or the current cell the player throws. It holds a pile of stacks,
// the bottom one standing on the cell and each further one on the top disk of the stack below, shows
// the disk count of its top stack, fills itself with stacks of drawn colours and slides to its slot
// when its column changes.
#include <string>
#include <vector>

#include "board/i_base_grid_object.hpp"
#include "core/enums.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object_pool.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "engine/routine.hpp"
#include "stacks/object_stack_up_controller.hpp"
#include "stacks/pile.hpp"
#include "stacks/shadow_handler.hpp"

namespace tenstack {

class MultiObjectController : public engine::Component, public IBaseGridObject {
 public:
  using Pool = engine::ObjectPool<MultiObjectController*>;
  using StackPile = Pile<ObjectStackUpController*>;

  // The node name of the current cell, by which it is told apart from the board's cells.
  static constexpr const char* kCurrentCellName = "CurrentMultiObject";
  // The node name of a cell in slot (row, column): "x2y0" for lane 2, column 0.
  static std::string SlotName(int row, int column);

  engine::WorldText* stackedCountLabel = nullptr;
  // Kept equal to the pile's size by every push.
  int StackUpGroupCount = 0;
  bool IsInitializeStackUpControllerDone = false;
  tenstack::MultiObjectControllerType MultiObjectControllerType = tenstack::MultiObjectControllerType::Default;
  // Its top is the highest stack.
  StackPile ObjectStackUpControllerStack;
  // The count label floats this far above the top disk.
  engine::Vec3 tmpPositionOffset{0.0f, 0.01f, 0.0f};
  int totalCircleCount = 0;
  int previousColumnIndex = 0;
  int columnIndex = 0;
  int rowIndex = 0;
  ShadowHandler* shadowHandler = nullptr;
  Pool* m_pool = nullptr;
  // The aiming trace shown under the current cell while the finger is down, tinted in its top colour.
  engine::Node* targetTrace = nullptr;
  engine::SpriteRenderer* traceSpriteRenderer = nullptr;

  // The current cell's disk count; writing sizes the shadow to it.
  int TotalCircleCount() const { return totalCircleCount; }
  void TotalCircleCount(int count);

  int PreviousColumnIndex() const override { return previousColumnIndex; }
  void PreviousColumnIndex(int value) override { previousColumnIndex = value; }
  int ColumnIndex() const override { return columnIndex; }
  // Records the old column and renames the node "x{row}y{column}".
  void ColumnIndex(int value) override;
  int RowIndex() const override { return rowIndex; }
  void RowIndex(int value) override { rowIndex = value; }

  // Only the current cell keeps a count (board cells never change theirs).
  void UpdateTotalCircleCount();

  // Draws a board cell's stacks and starts building them over the next frames.
  void InitializeStackUpController(const Level& level, int row, int column);
  // Builds the given stacks, bottom first, over the next frames (a board cell kept in the save).
  void BuildStacks(std::vector<StackObjectDefinition> bottomFirst);
  // Fills the current cell from the front row's colours.
  engine::Routine InitializeCenterController(std::vector<tenstack::ItemType> itemTypes);
  // A colour weighted by what the goals still need; a first colour may not open too long a run.
  tenstack::ItemType GetItemTypeWithObjectPossiblity(bool isFirstObject);
  // How many stacks to build.
  int GetStageCount(const StageDefinition& stageDefinition);
  // Builds the stacks bottom first; the last board cell to finish opens the board.
  engine::Routine InitializeStackUpControllerAsync(std::vector<StackObjectDefinition> stackObjects);

  void AddStackUpControllers(ObjectStackUpController* objectStackUpController);
  // None when the cell holds no stack.
  ObjectStackUpController* GetTopFromObjectStackUpControllerStack() const;
  // The pile must not be empty.
  ObjectStackUpController* RemoveTopbjectStackUpControllerStack();

  void ShowText();
  // Where the count stands when nothing covers it: over the top disk, as ShowText put it (the count
  // layout may lift it higher).
  engine::Vec3 CountRestingPlace() const;
  void HideeText();
  // Slides the cell to its slot when it owes a move.
  engine::Routine MoveDownward();

  // The input's hooks on the current cell: the finger went down, is held, lifted.
  void OnGetMouseButtonDown();
  void OnGetMouseButton();
  void OnGetMouseButtonUp();

  void SetPool(Pool* pool) { m_pool = pool; }
  // Gives the cell back to its pool; without a pool it stays where it is.
  void ReleaseToPool();

 private:
  // The count's resting place in the cell's own space.
  engine::Vec3 countRest_{0.0f, 0.0f, 0.0f};
  // Whether the scene has what the draws read (the goals, the level, the grid manager); each missing one
  // is named in the log. Checked where a cell's draws begin, so the draws take them as given.
  static bool DrawsCanRun();
  // Puts a stack on top of the pile, standing on the top disk of the stack below.
  void PlaceOnTop(ObjectStackUpController* stack);
  // Disks of a new stack: fewer moves left make bigger stacks.
  int DrawDiskCount() const;
  // Every colour GetItemTypeWithObjectPossiblity(false) can give with the goals as they stand.
  std::vector<tenstack::ItemType> ColoursTheDrawCanGive() const;
  // Whether the current cell's further-stack draw can still give a colour it does not hold yet.
  bool CenterDrawCanGiveNewColour(const std::vector<tenstack::ItemType>& itemTypes,
                                  const std::vector<tenstack::ItemType>& held, const StageDefinition& stage) const;
};

}  // namespace tenstack
