/*
 * Checks the ring of pieces that EnvironmentManager places around a board, and where it moves the
 * backdrop. The fixture loads a bare scene whose templates create nodes carrying the template's
 * name, and Generate fills in the level and runs the manager on it. The tests read the container's
 * children back as sorted tuples and compare them with tuples expanded from a short table. Pieces
 * of earlier Generate calls stay in the container, so a test that generates repeatedly has to tell
 * the new ones from the old.
 */
#include "board/environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "board/environment_manager.hpp"
#include "play/level_manager.hpp"
#include "engine/engine.hpp"

namespace tenstack {
namespace {

using engine::Vec3;

// Templates that name their copies, so that every placed piece tells which entry it came from.
engine::Prefab Named(const char* name) {
  // The lambda keeps the pointer, not the characters, so the name has to outlive the prefab, as
  // string literals do.
  return [name](engine::Scene& scene, engine::Node* parent) { return scene.CreateNode(name, parent); };
}

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
    engine::Scene& scene = *engine.activeScene();
    levels = scene.CreateNode("LevelManager")->AddComponent<LevelManager>();
    manager = scene.CreateNode("EnvironmentManager")->AddComponent<EnvironmentManager>();
    manager->environmentTemplates = {Named("T0"), Named("T1"), Named("T2"), Named("T3"), Named("T4")};
    manager->spawner = {Named("S0"), Named("S1")};
    manager->environementContainer = scene.CreateNode("EnvironmentContainer");
    manager->backObject = scene.CreateNode("Backdrop");
    // No test expects z = -20, so a backdrop that was never moved cannot pass by chance.
    manager->backObject->SetPosition({0, 0, -20});
  }

  // Builds the frame of a board the way a level start does.
  void Generate(int lanes, int depth, std::vector<std::int32_t> stage = {60, 40}) {
    level.levelData = {lanes, depth};
    level.stage.possibilities = std::move(stage);
    levels->CurrentGridLevel = &level;
    manager->GenerateEnvironment(level);
  }
  const std::vector<engine::Node*>& Pieces() const { return manager->environementContainer->children(); }

  engine::Engine engine;
  LevelManager* levels = nullptr;
  EnvironmentManager* manager = nullptr;
  Level level;
};

// A piece as placed: its template, its turn about y (degrees, in [0, 360)) and where it stands.
using Placed = std::tuple<std::string, int, int, int>;

Placed Describe(const std::string& name, float yaw, float x, float z) {
  // Whole hundredths let positions compare exactly despite float error: -4.2f plus two steps of -1
  // becomes -620.
  const auto hundredths = [](float v) { return static_cast<int>(std::lround(v * 100.0f)); };
  // The remainder is taken after rounding, so a yaw of 359.7 becomes 360 and then 0, equal to the
  // table's 0.
  return {name, static_cast<int>(std::lround(yaw)) % 360, hundredths(x), hundredths(z)};
}

// Pieces of one template and turn at every combination of the listed x and z.
struct Group {
  const char* name;
  float yaw;
  std::vector<float> xs;
  std::vector<float> zs;
};

std::vector<Placed> Expand(const std::vector<Group>& groups) {
  std::vector<Placed> out;
  for (const Group& g : groups)
    for (float z : g.zs)
      for (float x : g.xs) out.push_back(Describe(g.name, g.yaw, x, z));
  // Sorting makes the order of placement irrelevant, while duplicates stay, so a piece placed
  // twice still shows as a difference.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Placed> Read(const std::vector<engine::Node*>& pieces) {
  std::vector<Placed> out;
  for (const engine::Node* piece : pieces) {
    // The tuple has no y, so the height is checked here.
    EXPECT_EQ(piece->localPosition().y, 0.0f) << piece->name();
    out.push_back(Describe(piece->name(), piece->localEulerAngles().y, piece->localPosition().x,
                           piece->localPosition().z));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<float> Steps(float from, float step, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(from + step * static_cast<float>(i));
  return out;
}

TEST_F(EnvironmentTest, AFiveByFiveBoardGetsCornersSidesABackRowAndOutwardPieces) {
  Generate(5, 6);
  ASSERT_NE(manager->environment, nullptr);
  EXPECT_EQ(manager->environment->width, 5);
  EXPECT_EQ(manager->environment->height, 7);
  // Depth 6 gives a front row at z = 1, five cell rows at z = 2 to 6 and the back row at z = 7.
  const std::vector<float> cellRows = Steps(2, 1, 5);
  const std::vector<float> outwardFront = {-4.2f, -5.2f, -6.2f, -7.2f, 4.2f, 5.2f, 6.2f, 7.2f};
  std::vector<float> outwardSides = Steps(-4.2f, -1, 6);
  for (float x : Steps(4.2f, 1, 6)) outwardSides.push_back(x);
  // Outward pieces of the back row start at 3, right after its own pieces at -2 to 2, and not at
  // 4.2 as beside the cells.
  std::vector<float> outwardBack = Steps(-3, -1, 6);
  for (float x : Steps(3, 1, 6)) outwardBack.push_back(x);
  const std::vector<Group> expected = {
      {"T3", 0, {-3.2f}, {1}},
      {"T4", 90, {3.2f}, {1}},
      {"T0", 180, {-3.2f}, cellRows},
      {"T0", 0, {3.2f}, cellRows},
      {"T0", 270, outwardFront, {1}},
      {"S1", 270, Steps(-2, 1, 5), {7.0f}},
      {"T1", 270, outwardSides, cellRows},
      {"T1", 270, outwardBack, {7.0f}},
  };
  EXPECT_EQ(Read(Pieces()), Expand(expected));
  for (const engine::Node* piece : Pieces()) {
    // Only the spawner pieces are stretched. They are turned by 270 degrees, so their local z runs
    // along the back row.
    const Vec3 scale = piece->name()[0] == 'S' ? Vec3(1, 1, 1.05f) : Vec3(1, 1, 1);
    EXPECT_EQ(piece->localScale(), scale) << piece->name();
  }
  EXPECT_EQ(manager->backObject->position(), Vec3(0, 0, 7.5f));
}

TEST_F(EnvironmentTest, AOneLaneBoardGetsOnlyLeftHandPieces) {
  Generate(1, 3);
  const std::vector<Group> expected = {
      {"T3", 0, {-1.2f}, {1}},
      {"T0", 180, {-1.2f}, {2, 3}},
      {"T0", 270, Steps(-2.2f, -1, 4), {1}},
      {"S1", 270, {0}, {4.0f}},
      {"T1", 270, Steps(-2.2f, -1, 6), {2, 3}},
      {"T1", 270, Steps(-1, -1, 6), {4.0f}},
  };
  EXPECT_EQ(Read(Pieces()), Expand(expected));
}

TEST_F(EnvironmentTest, TheBackRowPieceFollowsTheSizeOfTheStageTable) {
  struct Case {
    std::vector<std::int32_t> stage;
    const char* piece;
  };
  const Case cases[] = {{{100}, "S0"}, {{0}, "S0"}, {{50, 50}, "S1"}, {{10, 20, 70}, "S1"}, {{}, "S1"}};
  for (const Case& c : cases) {
    // Children from here on belong to this case; the earlier cases' pieces come before them.
    const std::size_t before = Pieces().size();
    Generate(3, 4, c.stage);
    int backRow = 0;
    for (std::size_t i = before; i < Pieces().size(); ++i) {
      const std::string& name = Pieces()[i]->name();
      if (name[0] != 'S') continue;
      EXPECT_EQ(name, c.piece) << "stage of " << c.stage.size();
      ++backRow;
    }
    // Without this count, one per lane, a back row with no spawner pieces would pass the loop
    // above unnoticed.
    EXPECT_EQ(backRow, 3) << "stage of " << c.stage.size();
  }
}

TEST_F(EnvironmentTest, TheBackdropGoesBehindBoardsOfThreeToEightRowsAndStaysPutOtherwise) {
  struct Case {
    int depth;
    float z;
  };
  // The order matters, because a depth outside 3 to 8 keeps the z of the case before: 8 gives 8 +
  // 1.5 = 9.5, which 9, 2 and 0 keep, then 4 moves it to 5.5, which 12 keeps.
  const Case cases[] = {{3, 4.5f}, {5, 6.5f}, {8, 9.5f}, {9, 9.5f}, {2, 9.5f}, {0, 9.5f}, {4, 5.5f}, {12, 5.5f}};
  for (const Case& c : cases) {
    Generate(4, c.depth);
    EXPECT_EQ(manager->backObject->position(), Vec3(0, 0, c.z)) << "depth " << c.depth;
  }
}

}  // namespace
}  // namespace tenstack
