#include "render/scene_collector.hpp"

#include <gtest/gtest.h>

#include "board_scene.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"

namespace render::testing_support {
namespace {

// The collector without a font or content: pictures come from their names, text is left out.
class SceneCollectorTest : public ::testing::Test {
 protected:
  DrawList Collect(BoardScene& board) {
    board.engine.Step();
    DrawList list;
    collector.Collect(board.engine, engine::Screen::width(), engine::Screen::height(), list);
    return list;
  }

  static std::size_t Instances(const std::vector<MeshBatch>& batches) {
    std::size_t n = 0;
    for (const MeshBatch& b : batches) n += b.instances.size();
    return n;
  }

  TextureAtlas atlas{512};
  SpriteLibrary sprites{atlas, nullptr, "/nonexistent", nullptr};
  SceneCollector collector{sprites, nullptr};
};

TEST_F(SceneCollectorTest, BatchesMeshesByShapeAndTextureHoweverManyThereAre) {
  for (int disks : {1, 25}) {
    BoardScene board;
    board.AddFloor(3);
    board.AddTenStacks(disks);
    DrawList list = Collect(board);
    // Ten disk textures, the untextured floor tiles and the wooden frame.
    EXPECT_EQ(list.opaqueBatches.size(), 12u) << disks;
    EXPECT_EQ(Instances(list.opaqueBatches), 10u * disks + 15u + 3u);
  }
}

TEST_F(SceneCollectorTest, LeavesOutInactiveNodesAndDisabledRenderers) {
  BoardScene board;
  engine::Node* hidden = board.AddStack(0, 0, 0, 3);
  board.AddStack(1, 0, 1, 3);
  hidden->parent()->SetActive(false);
  board.stackTops[1]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  DrawList list = Collect(board);
  EXPECT_EQ(Instances(list.opaqueBatches), 2u);
  // One shadow left: the hidden cell's went with it.
  EXPECT_EQ(list.worldQuads.size(), 4u);
}

TEST_F(SceneCollectorTest, SeeThroughMeshesAndFlatThingsAreOrderedFarthestFirst) {
  BoardScene board;
  for (int depth : {1, 3, 0, 2}) {
    board.AddShape(nullptr, engine::MeshKind::Box, BoardScene::Cell(2, depth), {1, 1, 1}, {1, 1, 1, 0.5f});
    engine::Node* node = board.scene().CreateNode("Sprite");
    node->SetPosition(BoardScene::Cell(2, depth));
    node->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0.25f * static_cast<float>(depth + 1)};
  }
  DrawList list = Collect(board);
  ASSERT_EQ(list.transparentBatches.size(), 1u);
  std::vector<float> instanceZ, spriteAlpha;
  for (const MeshInstance& i : list.transparentBatches[0].instances) instanceZ.push_back(i.model[3].z);
  for (std::size_t q = 0; q < list.worldQuads.size(); q += 4) spriteAlpha.push_back(list.worldQuads[q].colour[3]);
  EXPECT_EQ(instanceZ, (std::vector<float>{3, 2, 1, 0}));
  EXPECT_EQ(spriteAlpha, (std::vector<float>{255, 191, 128, 64}));
}

TEST_F(SceneCollectorTest, InterfaceQuadsComeInCanvasOrderAndJoinRunsOfOneKind) {
  BoardScene board;
  engine::Canvas* overlay = board.AddCanvas(-5);
  engine::Canvas* high = board.AddCanvas(3);
  engine::Canvas* low = board.AddCanvas(1);
  high->renderMode = low->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  board.AddImage(overlay->node(), {0, 0}, {10, 10}, {0, 0, 1, 1});
  board.AddImage(overlay->node(), {20, 0}, {10, 10}, {0, 0, 1, 1});
  board.AddImage(high->node(), {0, 0}, {10, 10}, {0, 1, 0, 1});
  board.AddImage(low->node(), {0, 0}, {10, 10}, {1, 0, 0, 1});
  DrawList list = Collect(board);
  std::vector<int> reds, blues;
  for (std::size_t q = 0; q < list.screenQuads.size(); q += 4) {
    reds.push_back(list.screenQuads[q].colour[0]);
    blues.push_back(list.screenQuads[q].colour[2]);
  }
  EXPECT_EQ(reds, (std::vector<int>{255, 0, 0, 0}));
  EXPECT_EQ(blues, (std::vector<int>{0, 0, 255, 255}));
  // The two camera canvases share the depth-tested run, the overlay's two images the other.
  ASSERT_EQ(list.quadRuns.size(), 2u);
  EXPECT_EQ(list.quadRuns[0].quadCount, 2u);
  EXPECT_TRUE(list.quadRuns[0].depthTest);
  EXPECT_EQ(list.quadRuns[1].quadCount, 2u);
  EXPECT_FALSE(list.quadRuns[1].depthTest);
}

TEST_F(SceneCollectorTest, WithoutACameraOnlyTheScreenInterfaceIsDrawn) {
  BoardScene board;
  board.AddTenStacks(2);
  board.AddImage(board.AddCanvas()->node(), {0, 0}, {10, 10}, {1, 1, 1, 1});
  board.scene().Destroy(board.camera->node());
  DrawList list = Collect(board);
  EXPECT_FALSE(list.hasCamera);
  EXPECT_TRUE(list.opaqueBatches.empty());
  EXPECT_TRUE(list.worldQuads.empty());
  EXPECT_EQ(list.screenQuads.size(), 4u);
}

}  // namespace
}  // namespace render::testing_support
