/*
 * Reads small boards into a DrawList and checks the list itself, so no window or GL context is
 * needed. One group of tests looks at what a single read holds: batches, order, layout and what is
 * left out. The other keeps one collector over several frames and compares its lists with each
 * other and with those of a new collector. There the order of calls matters: Collect takes the
 * scene as it stands as the baseline, MayHaveChanged is asked against that baseline, and the next
 * Collect moves it on.
 */
#include "render/scene_collector.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board_scene.hpp"
#include "engine/interface/button.hpp"
#include "font_fixture.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"

namespace render::testing_support {
namespace {

// The collector without a font or content: pictures come from their names, text is left out.
class SceneCollectorTest : public ::testing::Test {
 protected:
  // The engine steps once before the read, so a test sets up its scene and sees it as the
  // following frame would. The list is new each time, while the collector is the fixture's and
  // carries what it keeps from one call to the next.
  DrawList Collect(BoardScene& board) {
    board.engine.Step();
    DrawList list;
    collector.Collect(board.engine, engine::Screen::width(), engine::Screen::height(), list);
    return list;
  }

  static engine::Vec2 Vec2Of(const engine::Vec3& v) { return {v.x, v.y}; }

  static std::size_t Instances(const std::vector<MeshBatch>& batches) {
    std::size_t n = 0;
    for (const MeshBatch& b : batches) n += b.instances.size();
    return n;
  }

  // The order of these three matters: the sprites are built on the atlas and the collector on the
  // sprites, and members are built in the order they are declared and destroyed in reverse.
  TextureAtlas atlas{512};
  SpriteLibrary sprites{atlas, nullptr, "/nonexistent", nullptr};
  SceneCollector collector{sprites, nullptr};
};

// The number of batches stays at 12 while the instances grow from 10 * 1 + 18 = 28 to 10 * 25 + 18
// = 268. Both boards are read by the same collector, so nothing of the first may turn up in the
// list of the second.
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
  // The parent is the cell, so this takes away all three disks of the first stack and the shadow
  // that belongs to them. Of the second stack only the top disk is switched off, which leaves two
  // meshes.
  hidden->parent()->SetActive(false);
  board.stackTops[1]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  DrawList list = Collect(board);
  EXPECT_EQ(Instances(list.opaqueBatches), 2u);
  // One shadow left: the hidden cell's went with it.
  EXPECT_EQ(list.worldQuads.size(), 4u);
}

// The depths are added out of order, as 1, 3, 0, 2, so that neither the order of creation nor its
// reverse would pass for sorted. An alpha of 0.5 is what puts the boxes among the see-through
// batches.
TEST_F(SceneCollectorTest, SeeThroughMeshesAndFlatThingsAreOrderedFarthestFirst) {
  BoardScene board;
  for (int depth : {1, 3, 0, 2}) {
    board.AddShape(nullptr, engine::MeshKind::Box, BoardScene::Cell(2, depth), {1, 1, 1}, {1, 1, 1, 0.5f});
    engine::Node* node = board.scene().CreateNode("Sprite");
    node->SetPosition(BoardScene::Cell(2, depth));
    // The alpha carries the depth into the list, where a quad no longer names its node. Depth 3
    // gives 1.0 and byte 255, depth 2 gives 0.75 and 191, depth 1 gives 0.5 and 127.5 rounded up
    // to 128, depth 0 gives 0.25 and 64.
    node->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0.25f * static_cast<float>(depth + 1)};
  }
  DrawList list = Collect(board);
  ASSERT_EQ(list.transparentBatches.size(), 1u);
  std::vector<float> instanceZ, spriteAlpha;
  // Column 3 of the model matrix is its translation, so its z is the depth of the cell the box was
  // put on.
  for (const MeshInstance& i : list.transparentBatches[0].instances) instanceZ.push_back(i.model[3].z);
  // Four vertices make a quad, so a step of four visits each sprite once.
  for (std::size_t q = 0; q < list.worldQuads.size(); q += 4) spriteAlpha.push_back(list.worldQuads[q].colour[3]);
  EXPECT_EQ(instanceZ, (std::vector<float>{3, 2, 1, 0}));
  EXPECT_EQ(spriteAlpha, (std::vector<float>{255, 191, 128, 64}));
}

// The colours tell the canvases apart: low is red, high is green and the overlay is blue. The
// camera canvases come first, 1 before 3, and the overlay comes last although its number, -5, is
// the smallest: the numbers order canvases only within their kind.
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

// The disks and their shadows are still in the scene, but without a camera there is no view to
// place them in. The single quad left, four vertices, is the image on the overlay canvas, whose
// place depends on the screen alone.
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

// The engine's own PlaneRect is the measure here, and the comparison is exact, without a
// tolerance. The collector's layout must therefore give the same floats as the engine's through
// all three nested rectangles, not merely close ones.
TEST_F(SceneCollectorTest, LaysNestedRectanglesOutAsTheEngineDoes) {
  // Stretching anchors, a pivot off the centre and scales on the way down, on a canvas that scales.
  BoardScene board(720, 1280);
  engine::Canvas* canvas = board.AddCanvas();
  canvas->scaleMode = engine::CanvasScaleMode::ExpandToScreen;
  canvas->referenceResolution = {1080, 1920};
  engine::RectTransform* panel = board.AddRect(canvas->node(), {40, 300}, {600, 500});
  panel->anchorMin = {0.1f, 0.2f};
  panel->anchorMax = {0.9f, 0.6f};
  panel->node()->SetLocalScale({0.8f, 1.2f, 1});
  engine::RectTransform* row = board.AddRect(panel->node(), {-30, 25}, {200, 80});
  row->pivot = {0.25f, 0.75f};
  row->node()->SetLocalScale({1.5f, 0.5f, 1});
  engine::Image* image = board.AddImage(row->node(), {10, 5}, {50, 40}, {1, 1, 1, 1});
  image->rectTransform()->anchorMax = {1, 1};
  DrawList list = Collect(board);
  ASSERT_EQ(list.screenQuads.size(), 4u);
  const engine::Rect expected = image->rectTransform()->PlaneRect();
  // Corners counter-clockwise from the lower left.
  EXPECT_EQ(Vec2Of(list.screenQuads[0].position), expected.min);
  // Vertex 2 is diagonally opposite vertex 0, so these two corners fix the whole rectangle.
  EXPECT_EQ(Vec2Of(list.screenQuads[2].position), expected.max);
}

// Two lists compare equal exactly when they would draw the same picture: what the window and the page
// decide to draw by. With the font, so that text is read too.
class SceneChangeTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    // Without a font the base class has not set the test up, and there is nothing to build the
    // sprites and the collector on.
    if (!font) return;
    sprites = std::make_unique<SpriteLibrary>(atlas, font.get(), "/nonexistent", nullptr);
    collector = std::make_unique<SceneCollector>(*sprites, font.get());
  }
  DrawList Collect(BoardScene& board) {
    board.engine.Step();
    DrawList list;
    // The collector is the fixture's, so this read also becomes what the next MayHaveChanged
    // compares with.
    collector->Collect(board.engine, engine::Screen::width(), engine::Screen::height(), list);
    return list;
  }
  // Whether the collector finds that the next frame may draw something else than its last read.
  bool MayHaveChangedAfterAStep(BoardScene& board) {
    // The step comes before the question, so a change made by the test has gone through a frame of
    // the engine. Nothing is read here: the baseline stays that of the last Collect.
    board.engine.Step();
    return collector->MayHaveChanged(board.engine, engine::Screen::width(), engine::Screen::height());
  }
  // The scene as it stands, read by a collector that has kept nothing from earlier frames.
  DrawList ReadAfresh(BoardScene& board) {
    // Only the collector is new. It shares the sprites and the font with the fixture's, so
    // pictures and glyphs keep their places in the atlas and a difference between the lists can
    // come only from what the old collector kept. There is no step either, so both read the same
    // frame.
    SceneCollector fresh(*sprites, font.get());
    DrawList list;
    fresh.Collect(board.engine, engine::Screen::width(), engine::Screen::height(), list);
    return list;
  }

  // The collector is built on the sprites, so it is declared after them and goes first.
  std::unique_ptr<SpriteLibrary> sprites;
  std::unique_ptr<SceneCollector> collector;
};

// Each change below is one a frame can make; each must make the list differ, the collector must see that
// something may have changed without reading the scene, and the collector, which keeps matrices and painted
// quads from the frame before, must read what a new collector reads.
TEST_F(SceneChangeTest, ListsDifferAfterEveryVisibleChangeAndOnlyThen) {
  // A case without a change is the control: the test derives what it expects from whether change
  // is null. A new kind of visible state needs a line in the table, and the change it makes must
  // alter the picture, or the comparison of the lists fails.
  struct Case {
    const char* name;
    std::function<void(BoardScene&, engine::Image&, engine::TextLabel&)> change;
  };
  const std::vector<Case> cases{
      {"nothing", nullptr},
      {"a disk moves", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[3]->SetLocalPosition(b.stackTops[3]->localPosition() + engine::Vec3(0, 0.01f, 0));
       }},
      {"a disk turns", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[3]->SetLocalEulerAngles({0, 1, 0});
       }},
      {"a disk grows", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[3]->SetLocalScale(b.stackTops[3]->localScale() * 1.01f);
       }},
      {"a disk goes over to another cell", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[3]->SetParent(b.stackTops[4]->parent(), false);
       }},
      {"a cell moves, carrying its disks", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         engine::Node* cell = b.stackTops[5]->parent();
         // Only the cell's own position is written. The disks keep their local positions, so
         // matrices kept for them must be found out of date through their parent.
         cell->SetLocalPosition(cell->localPosition() + engine::Vec3(0.01f, 0, 0));
       }},
      {"a cell hides", [](BoardScene& b, engine::Image&, engine::TextLabel&) { b.stackTops[0]->parent()->SetActive(false); }},
      {"a disk changes colour", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         engine::Material& material = *b.stackTops[1]->GetComponent<engine::MeshRenderer>()->material;
         engine::Color colour = material.color;
         colour.g += 0.01f;
         material.color = colour;
       }},
      {"the camera moves", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.camera->node()->SetPosition(b.camera->node()->position() + engine::Vec3(0.01f, 0, 0));
       }},
      {"the camera turns, and the counts with it", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         // Multiplying on the right turns the camera about its own axis, here by 2 degrees about
         // its line of sight. The counts face the camera, so quads painted for the old rotation no
         // longer fit, although no count was touched.
         b.camera->node()->SetLocalRotation(b.camera->node()->localRotation() * engine::mathf::EulerToQuat({0, 0, 2}));
       }},
      {"a shadow darkens", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[4]->parent()->GetComponentInChildren<engine::SpriteRenderer>()->color.a = 0.5f;
       }},
      {"a disk takes another texture", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[1]->GetComponent<engine::MeshRenderer>()->material->mainTexture = "disk_7";
       }},
      {"a disk becomes a box", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[1]->GetComponent<engine::MeshRenderer>()->mesh = engine::MeshKind::Box;
       }},
      {"a disk takes the material of another", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         engine::MeshRenderer* other = b.stackTops[2]->GetComponent<engine::MeshRenderer>();
         // The disk's renderer now points at a material that has not changed itself, so watching
         // the materials for changes is not enough: which one a renderer uses counts too.
         b.stackTops[1]->GetComponent<engine::MeshRenderer>()->material = other->material.get();
       }},
      {"a disk is switched off", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[1]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
       }},
      {"a disk's renderer is destroyed", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         // Only the component goes; the node stays in the scene with its place unchanged.
         b.scene().Destroy(b.stackTops[1]->GetComponent<engine::MeshRenderer>());
       }},
      {"a disk is destroyed", [](BoardScene& b, engine::Image&, engine::TextLabel&) { b.scene().Destroy(b.stackTops[1]); }},
      {"a disk is added", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.AddShape(b.stackTops[1]->parent(), engine::MeshKind::Cylinder, {0, 2, 0}, {0.8f, 0.2f, 0.8f}, kDiskColours[0]);
       }},
      {"the camera widens its view", [](BoardScene& b, engine::Image&, engine::TextLabel&) { b.camera->fieldOfView = 70; }},
      {"the sky changes", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
       }},
      {"a shadow widens", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[4]->parent()->GetComponentInChildren<engine::SpriteRenderer>()->size = {1.2f, 1.6f};
       }},
      {"a shadow shows another picture", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[4]->parent()->GetComponentInChildren<engine::SpriteRenderer>()->sprite = "glow";
       }},
      {"an image fades", [](BoardScene&, engine::Image& image, engine::TextLabel&) { image.color.a = 0.5f; }},
      {"an image shows another picture", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.sprite = "coin";
       }},
      {"an image's button is greyed out", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         // No field of the image changes here. Its look depends on the button on the same node, so
         // the button's state has to be watched as well.
         image.node()->GetComponent<engine::Button>()->interactable = false;
       }},
      {"an image is anchored elsewhere", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->anchorMin = {0.5f, 0.5f};
         image.rectTransform()->anchorMax = {0.5f, 0.5f};
       }},
      {"an image turns about another pivot", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->pivot = {0.5f, 0.5f};
       }},
      {"an image grows", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->sizeDelta.x += 1;
       }},
      {"an image slides", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->anchoredPosition.x += 1;
       }},
      {"a fill grows", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         // Only the type and the method are set; the fill amount stays as it was.
         image.type = engine::ImageType::Filled;
         image.fillMethod = engine::FillMethod::Radial360;
       }},
      {"a canvas stops scaling with the screen", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         // Nothing on the image is touched in this case and the canvas cases that follow: the
         // change has to reach it from the canvas above.
         image.rectTransform()->canvas()->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
       }},
      {"a canvas is made for another screen", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->canvas()->referenceResolution = {540, 1170};
       }},
      {"a canvas follows the screen's height", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         // This shows only because the screen has another shape than the reference of 1080 by
         // 1920: were the proportions equal, width and height would give the same scale.
         image.rectTransform()->canvas()->matchWidthOrHeight = 1;
       }},
      {"a canvas goes in front of the camera", [](BoardScene&, engine::Image& image, engine::TextLabel&) {
         image.rectTransform()->canvas()->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
       }},
      {"a label's text changes", [](BoardScene&, engine::Image&, engine::TextLabel& label) { label.SetText("8"); }},
      {"a label reddens", [](BoardScene&, engine::Image&, engine::TextLabel& label) { label.color.g = 0.0f; }},
      {"a label's letters grow", [](BoardScene&, engine::Image&, engine::TextLabel& label) { label.fontSize += 2; }},
      {"a label moves to its corner", [](BoardScene&, engine::Image&, engine::TextLabel& label) {
         label.alignment = engine::TextAlignment::TopLeft;
       }},
      {"a label is switched off", [](BoardScene&, engine::Image&, engine::TextLabel& label) { label.SetEnabled(false); }},
      {"a count over a stack changes", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>()->SetText("12");
       }},
      {"a count over a stack turns red", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>()->color = {1, 0, 0, 1};
       }},
      {"a count over a stack gets its colour's symbol", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>()->icon = "glow";
       }},
      {"a count over a stack grows", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>()->size = 0.5f;
       }},
      {"a count over a stack shows over the meshes", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>()->hiddenByMeshes = false;
       }},
      {"a count over a stack stops facing the camera", [](BoardScene& b, engine::Image&, engine::TextLabel&) {
         engine::WorldText* count = b.stackTops[2]->parent()->GetComponentInChildren<engine::WorldText>();
         // Once the count no longer faces the camera its node's own rotation shows, and the turn
         // of 30 degrees gives it one that can be seen.
         count->faceCamera = false;
         count->node()->SetLocalEulerAngles({0, 30, 0});
       }},
      {"the screen turns", [](BoardScene&, engine::Image&, engine::TextLabel&) { engine::Screen::SetResolution(1170, 540); }},
  };
  // Each case gets a new board but the collector stays, so what it kept from the board before must
  // not leak into this one.
  for (const Case& c : cases) {
    BoardScene board;
    board.AddFloor(3);
    board.AddTenStacks(2);
    engine::Canvas* canvas = board.AddCanvas();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    engine::Image* image = board.AddImage(canvas->node(), {10, 10}, {100, 60}, {1, 1, 1, 1});
    engine::TextLabel* label = board.AddLabel(canvas->node(), {10, 100}, {100, 60}, "7", 40);
    // The button is there from the start, so that the case that greys it out changes its state and
    // does not add a component.
    image->node()->AddComponent<engine::Button>();
    // This first read is the baseline. The line after it shows that a step alone changes nothing,
    // so what is seen later is the work of the case.
    DrawList before = Collect(board);
    EXPECT_FALSE(MayHaveChangedAfterAStep(board)) << c.name << ": a still scene";
    if (c.change) c.change(board, *image, *label);
    // This has to be asked before the next Collect, which would take the change as read and make
    // the answer no.
    EXPECT_EQ(MayHaveChangedAfterAStep(board), c.change != nullptr) << c.name;
    DrawList after = Collect(board);
    EXPECT_EQ(before == after, c.change == nullptr) << c.name;
    // The lists may differ from before and still be wrong, for instance with one matrix left over
    // from the old frame. Only the comparison with a fresh read finds that.
    EXPECT_TRUE(after == ReadAfresh(board)) << c.name;
    // And again once nothing changes any more.
    EXPECT_FALSE(MayHaveChangedAfterAStep(board)) << c.name;
    // The second read is made mostly from kept data, and must come out the same as the one that
    // followed the change.
    EXPECT_TRUE(Collect(board) == after) << c.name;
  }
}

// A count that the meshes in front do not hide is drawn without the depth test, in its place among the
// flat things; nothing else of the list changes.
TEST_F(SceneChangeTest, ACountShownOverTheMeshesLeavesOnlyItsOwnQuadsOutOfTheDepthTest) {
  // Gives the indices of the world quads drawn without the depth test. Runs hold a first quad and
  // a count, so a run with first 4 and count 3 yields 4, 5, 6.
  const auto untested = [](const DrawList& list) {
    std::vector<std::size_t> quads;
    for (const QuadRun& run : list.quadRuns)
      if (run.space == QuadSpace::World && !run.depthTest)
        for (std::size_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) quads.push_back(q);
    return quads;
  };
  // Filled in the order of the loop: first the list with the count hidden by the meshes, then the
  // one with it shown over them.
  std::vector<DrawList> lists;
  for (const bool hidden : {true, false}) {
    BoardScene board;
    board.AddFloor(3);
    board.AddStack(1, 0, 0, 20);
    board.AddStack(1, 1, 1, 2);
    board.AddStack(1, 2, 2, 3);
    // The middle cell's count, behind the tall front stack.
    board.stackTops[1]->parent()->GetComponentInChildren<engine::WorldText>()->hiddenByMeshes = hidden;
    lists.push_back(Collect(board));
  }
  const DrawList& hidden = lists[0];
  const DrawList& shown = lists[1];
  EXPECT_TRUE(untested(hidden).empty());
  const std::vector<std::size_t> over = untested(shown);
  ASSERT_FALSE(over.empty());
  // The vertices have to be equal in value and order, which leaves the runs as the only place
  // where the two lists may differ.
  EXPECT_EQ(shown.worldQuads, hidden.worldQuads) << "the same quads in the same far-to-near order";
  // The count's quads, between the farther flat things and the nearer ones.
  EXPECT_GT(over.front(), 0u);
  // Four vertices make a quad, so the right side is the number of quads; being below it means that
  // at least one nearer quad follows the count.
  EXPECT_LT(over.back() + 1, shown.worldQuads.size() / 4);
  // The indices come in rising order, so they are unbroken when the span equals their number: 5,
  // 6, 7 gives 7 - 5 + 1 = 3.
  EXPECT_EQ(over.back() - over.front() + 1, over.size()) << "one unbroken run";
}

// A picture drawn in front (the tip's marker) covers the pixels it would cover where it stands, but
// nearer the camera than the tall stack that stands in front of it, so the depth test keeps it whole.
TEST_F(SceneCollectorTest, APictureDrawnInFrontCoversItsOwnPixelsNearerThanTheStackBeforeIt) {
  // Holds the marker's four corners twice: at 0 as it stands, at 1 as it is drawn in front. To
  // cover the same pixels from nearer by, the quad has to shrink with its distance: at half the
  // distance it is half as large.
  std::vector<std::vector<engine::Vec3>> corners;
  engine::Vec3 eye{0, 0, 0}, stack{0, 0, 0};
  engine::Mat4 toClip{1.0f};
  for (const bool inFront : {false, true}) {
    BoardScene board;
    board.AddFloor(3);
    board.AddStack(1, 0, 0, 20);
    engine::Node* marker = board.scene().CreateNode("Marker");
    marker->SetPosition(BoardScene::Cell(1, 1) + engine::Vec3{0.0f, 0.1f, 0.0f});
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "marker";
    sprite->inFront = inFront;
    const DrawList list = Collect(board);
    ASSERT_GE(list.worldQuads.size(), 4u);
    // The marker's quad is the white one (the stack's shadow is black).
    std::vector<engine::Vec3> quad;
    for (std::size_t v = 0; v < list.worldQuads.size(); ++v)
      if (list.worldQuads[v].colour[0] == 255) quad.push_back(list.worldQuads[v].position);
    ASSERT_EQ(quad.size(), 4u);
    corners.push_back(quad);
    // These are overwritten in the second round. Both rounds build the same board with the same
    // camera, so the values serve the corners of either.
    eye = engine::Camera::main->node()->position();
    stack = BoardScene::Cell(1, 0);
    toClip = list.projection * list.view;
  }
  // Projects a world point as the GL does, dividing by w after the matrices, so that corners at
  // different depths can be compared on the screen.
  const auto screen = [&toClip](const engine::Vec3& p) {
    const engine::Vec4 clip = toClip * engine::Vec4(p, 1.0f);
    return engine::Vec2(clip.x / clip.w, clip.y / clip.w);
  };
  for (std::size_t i = 0; i < 4; ++i) {
    // The screen runs from -1 to 1 here, so 1e-4 is a twentieth of a pixel on a screen 1000 pixels
    // across.
    EXPECT_NEAR(screen(corners[1][i]).x, screen(corners[0][i]).x, 1e-4f);
    EXPECT_NEAR(screen(corners[1][i]).y, screen(corners[0][i]).y, 1e-4f);
    // Nearer than any part of the stack, from its foot to its top.
    for (const engine::Vec3& part : {stack, stack + engine::Vec3{0.0f, 20 * 0.22f, 0.0f}})
      EXPECT_LT(glm::distance(corners[1][i], eye), glm::distance(part, eye) - 1.0f) << "drawn nearer than the stack";
  }
}

// A camera canvas's plane lies at the depth its own camera's projection gives it, though that camera draws
// nothing: changing the camera must be seen.
TEST_F(SceneChangeTest, ACameraCanvasIsReadAgainWhenItsOwnCameraChanges) {
  BoardScene board;
  board.AddFloor(2);
  engine::Camera* own = board.scene().CreateNode("Canvas camera")->AddComponent<engine::Camera>();
  // Set by hand, so that the board's camera is the one that draws whatever adding a second camera
  // did to main.
  engine::Camera::main = board.camera;
  engine::Canvas* canvas = board.AddCanvas();
  canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = own;
  board.AddImage(canvas->node(), {10, 10}, {100, 60}, {1, 1, 1, 1});
  const DrawList before = Collect(board);
  EXPECT_FALSE(MayHaveChangedAfterAStep(board));
  // Only the canvas's own camera changes; the one that draws the board keeps its view and
  // projection. A collector that watched the main camera alone would miss this.
  own->nearClipPlane = 1.0f;
  EXPECT_TRUE(MayHaveChangedAfterAStep(board));
  EXPECT_FALSE(Collect(board) == before);
}

TEST_F(SceneChangeTest, ListsKeepDifferingWhileParticlesLiveAndAgreeOnceTheyAreGone) {
  BoardScene board;
  board.AddFloor(2);
  // It plays as it is enabled.
  board.AddParticles({0, 0.5f, 2}, engine::ParticleColor::FromColor({1, 0.5f, 0, 1}), 20);
  DrawList last = Collect(board);
  int changed = 0, frames = 0, unseen = 0;
  for (; frames < 120; ++frames) {
    // Asked before Collect steps the engine, so with particles alive the answer must already be
    // yes for the frame to come. A no followed by a different list is counted as unseen.
    const bool mayHaveChanged = collector->MayHaveChanged(board.engine, engine::Screen::width(), engine::Screen::height());
    DrawList now = Collect(board);
    // Two equal lists in a row end the loop: the burst is over. Until then each round adds one to
    // both changed and frames, and reaching 120 would mean that the picture never settled.
    if (now == last) break;
    ++changed;
    if (!mayHaveChanged) ++unseen;
    last = std::move(now);
  }
  // The burst lives a second: it is seen moving for most of it, then the picture stays.
  EXPECT_GE(changed, 55);
  EXPECT_LT(frames, 120);
  EXPECT_EQ(unseen, 0) << "frames whose particles moved although the collector saw no change";
  // With the last particle gone the collector must return to saying no, or a still board would be
  // read every frame.
  EXPECT_FALSE(MayHaveChangedAfterAStep(board));
  EXPECT_TRUE(Collect(board) == last);
  // Played again, it is seen at once.
  board.scene().roots().back()->GetComponent<engine::ParticleSystem>()->Play();
  EXPECT_TRUE(MayHaveChangedAfterAStep(board));
}

}  // namespace
}  // namespace render::testing_support
