#pragma once
// The touch input of play: while one finger is down the current cell follows it sideways within the
// board's width, catching up with it every frame whether it moves or rests, and a marker shows the lane
// under the finger; when the finger lifts the cell snaps to that lane (to the nearest one after a tap),
// a move is spent and the turn controller throws it. The flags below tell it whether
// input may be accepted: the board must be built, a current cell ready and no throw under way.
//
// A finger put on the drawn current cell (or a fifth of its width beside it) in the last half second
// before input opens, and still down when it opens, takes the cell then, as if it had just touched it: the
// cell is there to be touched as soon as it shows. A touch that has lifted by then did nothing here (during
// a turn it played the turn faster: TurnTimeScale).
#include <optional>

#include "core/level_numbers.hpp"
#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class MultiObjectController;

class InteractionController : public engine::Component {
 public:
  static inline thread_local InteractionController* instance = nullptr;

  InteractionController() {
    isMousedUp = false;
    RemainingGridElement = 0;
  }

  // A touch began while input was accepted and has not ended.
  bool isDragging = false;
  // Set while a throw is being carried out; goal arrivals then leave the win check to the turn. A view of
  // the level's numbers, as RemainingGridElement is.
  bool& isMousedUp = LevelNumbers::Current().turn.isMousedUp;
  // Set once every board cell has built its stacks.
  bool IsGridInitialized = false;
  // A current cell is ready to be thrown.
  bool IsCenterObjectInitialized = false;
  // Board cells whose stacks are still being built; the last one to finish opens the board.
  int& RemainingGridElement = LevelNumbers::Current().turn.RemainingGridElement;
  // The finger's world position in the last drag frame.
  engine::Vec3 endPoint{0.0f, 0.0f, 0.0f};
  // How fast the cell follows the finger sideways (per second, as a lerp factor).
  float horizontalSpeed = 5.0f;
  // Depth in front of the camera at which the finger's screen point is read. Left at 0 by the scene, it
  // is measured when the component starts: the depth of the current cell's waiting place, so that the
  // finger's point lands on the board's plane where the cell stands; and measured again whenever the
  // camera has moved since (the board framed again for a screen that changed shape).
  float distanceCamToStack = 0.0f;
  // The current cell's last position inside the board's width; a throw aims with its x.
  engine::Vec3 stackStartPos{0.0f, 0.0f, 0.0f};
  // The running snap, if any.
  engine::RoutineHandle setStackPosition;
  // Half a lane on boards with an even number of lanes, whose lanes lie on halves: +0.5 or -0.5.
  float extraSlideDistance = 0.0f;
  // The current cell's x stays within -borderValue..+borderValue; set from the lane count for 3 to 7
  // lanes, authored for the others.
  float borderValue = 0.0f;
  // The lane marker shown at the aimed lane's entry cell while dragging.
  engine::Node* waveObject = nullptr;
  // The touch has begun and no drag frame has followed yet.
  bool isDown = false;
  // How long before input opens a finger may have gone down on the drawn cell and still take it (real time).
  static constexpr double kHeldTouchSeconds = 0.5;

  // Whether a finger at this screen point touches the cell it can see while input is closed (the next
  // current cell as it builds), a fifth of its width beside it included.
  bool TouchesDrawnCell(const engine::Vec2& screen) const;

  // Starts settling the cell on the nearest lane position; on release (isUp) it is then thrown.
  void StartStackPosition(engine::Node* stackTransform, bool isUp);
  void StopStackPosition();
  // One drag frame: the cell follows the finger sideways and the marker follows the aimed lane.
  void SetStackPosition(engine::Node* stackTransform);
  // Where the lane marker goes for the cell as it stands: just above the aimed lane's entry cell.
  engine::Vec3 GetNearestObjectPosition(engine::Node* stackTransform);
  engine::Routine ISetStackPosition(engine::Node* stackTransform, bool isUp);

 protected:
  // Reads the lane count of the level in use; the level must be chosen already.
  void Start() override;
  // The per-frame input step.
  void Update() override;

 private:
  bool InputBlocked() const;
  // While input is closed: a first touch that begins on the drawn cell is kept, to be taken when input
  // opens (and one on the level's opening brings the header in at once).
  void NoteEarlyTouch(const engine::Input& input);
  // In the frame input opens: whether the first touch is a kept one, still down and recent enough.
  bool TakesHeldTouch(const engine::Input& input, const engine::Touch& touch);
  // The cell a finger can see while input is closed: the next current cell as it builds, or the current
  // one while only the interface keeps input closed.
  const MultiObjectController* DrawnCell() const;
  void OnTouchBegan(int fingerId);
  // Every frame of a drag after the first: `moved` when the finger moved in it, not when it rested.
  void OnTouchMoved(bool moved);
  // endPoint from the finger's screen point; its x inside the board's width.
  void ReadFinger();
  float FingerX() const;
  // Just above the entry cell of the lane nearest to x.
  engine::Vec3 MarkerAbove(float aim) const;
  void OnTouchLifted();
  MultiObjectController* CurrentCell() const;
  // The nearest lane position for x: whole numbers, or halves on an even lane count.
  float SnappedX(float x);
  // Which lane's band the x lies in, for the tick heard while dragging across lanes.
  int LaneBandOf(float x) const;
  float DepthOfCurrentCellPlace() const;
  void MeasureDepth();
  // The right throw of the first onboarding step: the hand goes and the panel closes, which stores
  // "TUTORIAL1".
  void EndFirstOnboardingStep();

  bool hasEvenLaneCount_ = false;
  int dragLaneBand_ = 0;
  // Read by the snap as it starts: the release of a drag aims with the finger, not the following cell.
  bool aimAtFinger_ = false;
  // Whether the depth of the finger's point is measured (not authored), and the camera position it was
  // measured from.
  bool measuresDepth_ = false;
  struct EarlyTouch {
    int fingerId;
    double beganAt;
  };
  std::optional<EarlyTouch> earlyTouch_;
  // Input was closed in the last frame: the next frame that finds it open is the one it opens in.
  bool wasBlocked_ = true;
  engine::Vec3 depthMeasuredFrom_{0.0f, 0.0f, 0.0f};
  engine::StaticSlot<InteractionController> slot_{instance, this};
};

}  // namespace tenstack
