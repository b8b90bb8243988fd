// The scene revision moves with every change a reader of the scene draws by, and stands still when a
// setter is given what is already there: a still scene, set the same every frame, reads nothing again.
#include "engine/scene_revision.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/node.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/screen.hpp"

namespace engine {
namespace {

// References into a scene that the SceneWithParts owns, so they must not be used after it is gone.
// A case may change or destroy what they refer to, which is why no two cases share a set.
struct Parts {
  Scene& scene;
  Node& node;
  Node& other;
  MeshRenderer& mesh;
  WorldText& count;
  TextLabel& label;
  Image& image;
};

// A scene with a moved node carrying a mesh and a count, and another with a label and a filled image.
class SceneWithParts {
 public:
  // Gives the parts known values, such as position (1, 2, 3), the text "3" and a fill of 0.5, for
  // the cases that set the same thing again. All of this happens before a test reads the revision,
  // so the setup's own marks are not counted.
  SceneWithParts() {
    engine_.RegisterScene(0, [](Scene&) {});
    engine_.LoadSceneImmediately(0);
    Scene& scene = *engine_.activeScene();
    Node* node = scene.CreateNode("Node");
    Node* other = scene.CreateNode("Other");
    node->SetLocalPosition({1, 2, 3});
    auto* mesh = node->AddComponent<MeshRenderer>();
    // A new renderer already holds a material, so its fields can be written without making one
    // first.
    mesh->material->color = Color{0.5f, 0.5f, 0.5f, 1};
    mesh->material->mainTexture = "disk_1";
    auto* count = node->AddComponent<WorldText>();
    count->SetText("3");
    auto* label = other->AddComponent<TextLabel>();
    label->SetText("Level 1");
    auto* image = other->AddComponent<Image>();
    image->SetFillAmount(0.5f);
    // Parts is made of references and cannot exist before the objects do, so it is built last and
    // held by pointer.
    parts_ = std::make_unique<Parts>(Parts{scene, *node, *other, *mesh, *count, *label, *image});
  }
  // The resolution is static and outlives the engine, so the case that turns the screen would
  // leave it turned for the next one, and "the screen stays" would then see a change.
  ~SceneWithParts() { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  Parts& parts() { return *parts_; }

 private:
  Engine engine_;
  std::unique_ptr<Parts> parts_;
};

TEST(SceneRevisionTest, MovesWithEveryChangeAndOnlyWithAChange) {
  struct Case {
    const char* name;
    std::function<void(Parts&)> change;
    bool marks;
  };
  // The last field says whether the revision must move. Going from 0 to -0 counts as a change
  // although the two compare equal as floats, so plain == on the numbers would fail that case. The
  // cases that keep the scale at 1, the mesh at Box and the renderer switched on repeat defaults
  // the fixture does not set. The texture is given again as a fresh string, so it has to be
  // compared by its contents.
  const std::vector<Case> cases{
      {"a node moves", [](Parts& p) { p.node.SetLocalPosition({1, 2, 4}); }, true},
      {"a node is put where it is", [](Parts& p) { p.node.SetLocalPosition({1, 2, 3}); }, false},
      {"a node moves from 0 to -0", [](Parts& p) { p.other.SetLocalPosition({-0.0f, 0, 0}); }, true},
      {"a node turns", [](Parts& p) { p.node.SetLocalEulerAngles({0, 10, 0}); }, true},
      {"a node keeps its turn", [](Parts& p) { p.node.SetLocalRotation(p.node.localRotation()); }, false},
      {"a node grows", [](Parts& p) { p.node.SetLocalScale({2, 2, 2}); }, true},
      {"a node keeps its size", [](Parts& p) { p.node.SetLocalScale({1, 1, 1}); }, false},
      {"a node moves in the world", [](Parts& p) { p.node.SetPosition({0, 0, 0}); }, true},
      {"a node goes under another", [](Parts& p) { p.node.SetParent(&p.other); }, true},
      {"a node hides", [](Parts& p) { p.node.SetActive(false); }, true},
      {"a shown node is shown", [](Parts& p) { p.node.SetActive(true); }, false},
      {"a node is made", [](Parts& p) { p.scene.CreateNode("New"); }, true},
      {"a node is destroyed", [](Parts& p) { p.scene.Destroy(&p.node); }, true},
      {"a component is added", [](Parts& p) { p.other.AddComponent<MeshRenderer>(); }, true},
      {"a component is switched off", [](Parts& p) { p.mesh.SetEnabled(false); }, true},
      {"a component is switched on again", [](Parts& p) { p.mesh.SetEnabled(true); }, false},
      {"a component is destroyed", [](Parts& p) { p.scene.Destroy(&p.mesh); }, true},
      {"a material changes colour", [](Parts& p) { p.mesh.material->color = Color{1, 0, 0, 1}; }, true},
      {"a material keeps its colour", [](Parts& p) { p.mesh.material->color = Color{0.5f, 0.5f, 0.5f, 1}; }, false},
      {"a material takes another texture", [](Parts& p) { p.mesh.material->mainTexture = "disk_2"; }, true},
      {"a material keeps its texture", [](Parts& p) { p.mesh.material->mainTexture = std::string("disk_1"); }, false},
      {"a renderer takes another material", [](Parts& p) { p.mesh.material = std::make_shared<Material>(); }, true},
      {"a renderer takes another mesh", [](Parts& p) { p.mesh.mesh = MeshKind::Cylinder; }, true},
      {"a renderer keeps its mesh", [](Parts& p) { p.mesh.mesh = MeshKind::Box; }, false},
      {"a renderer names its mesh", [](Parts& p) { p.mesh.meshName = "disk"; }, true},
      {"a count changes", [](Parts& p) { p.count.SetText("4"); }, true},
      {"a count is set to what it says", [](Parts& p) { p.count.SetText("3"); }, false},
      {"a label changes", [](Parts& p) { p.label.SetText("Level 2"); }, true},
      {"a label is set to what it says", [](Parts& p) { p.label.SetText("Level 1"); }, false},
      {"a fill grows", [](Parts& p) { p.image.SetFillAmount(0.75f); }, true},
      {"a fill is set to what it is", [](Parts& p) { p.image.SetFillAmount(0.5f); }, false},
      {"the screen turns", [](Parts&) { Screen::SetResolution(Screen::kDefaultHeight, Screen::kDefaultWidth); }, true},
      {"the screen stays", [](Parts&) { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps one case's change from altering the starting values of the
    // next.
    SceneWithParts scene;
    // Must be read after the scene is built and just before the change, since building the scene
    // moves the revision too.
    const std::uint64_t before = SceneRevision::Current();
    c.change(scene.parts());
    // Asks just whether the revision moved, not by how much, because one change may mark it more
    // than once.
    EXPECT_EQ(SceneRevision::Current() != before, c.marks) << c.name;
  }
}

// A field reads as its value and compares with one; only assignment writes it.
TEST(TrackedTest, ReadsAsItsValueAndMarksOnlyWhenAssignedSomethingElse) {
  Tracked<std::string> name{"disk"};
  EXPECT_EQ(name, "disk");
  // Members of the value are reached through get(), as the wrapper is not itself a string.
  EXPECT_EQ(name.get().size(), 4u);
  const std::uint64_t before = SceneRevision::Current();
  name = "disk";
  EXPECT_EQ(SceneRevision::Current(), before);
  name = "box";
  // Here the step is exact: one assignment of a different value adds one.
  EXPECT_EQ(SceneRevision::Current(), before + 1);
  EXPECT_EQ(name, "box");

  Tracked<std::shared_ptr<Material>> material{std::make_shared<Material>()};
  material->color = Color{0, 1, 0, 1};
  EXPECT_EQ((*material).color.get().g, 1.0f);
  // One step came from "box" and one from the colour. Building the tracked pointer and reaching
  // through it with -> and * therefore add nothing: the write counts because the material's colour
  // is itself tracked.
  EXPECT_EQ(SceneRevision::Current(), before + 2);
}

}  // namespace
}  // namespace engine
