/*
 * Runs two nodes through a scripted routine on stepped frames and prints their progress. Loading
 * scene 0 runs the registered builder, which gives each node a Hopper; its Start begins the
 * routine, and the Step calls then move time on, so that the routine resumes after each tween or
 * wait. The scene has to be registered before it is loaded.
 */
#include "app/engine_demo.hpp"

#include <iomanip>
#include <string>

#include "engine/engine.hpp"
#include "engine/tween.hpp"

namespace tenstack::app {

namespace {
// A small board piece that hops between two spots and reports each landing.
class Hopper : public engine::Component {
 public:
  explicit Hopper(std::ostream* out) : out_(out) {}

 protected:
  void Start() override { (void)StartRoutine(Hop()); }

 private:
  engine::Routine Hop() {
    for (int hop = 1; hop <= 3; ++hop) {
      // Odd hops land at x = 1, even ones at x = -1.
      engine::Vec3 to{hop % 2 == 0 ? -1.0f : 1.0f, 0.0f, 1.0f};
      co_await engine::Tweens::Jump(node(), to, 0.5f, 1, 0.4f);
      Report("landed hop " + std::to_string(hop) + " at x=" + std::to_string(static_cast<int>(node()->position().x)));
      co_await engine::WaitSeconds{0.25f};
    }
    co_await engine::Tweens::Scale(node(), {0, 0, 0}, 0.3f).SetEase(engine::Ease::InQuad);
    Report("shrank away");
  }
  void Report(const std::string& what) {
    *out_ << std::fixed << std::setprecision(3) << "t=" << engine::Time::time() << " frame "
          << engine::Time::frameCount() << ": " << node()->name() << " " << what << "\n";
  }
  std::ostream* out_;
};
}  // namespace

int RunEngineDemo(std::ostream& out) {
  engine::Engine engine;
  engine.RegisterScene(0, [&out](engine::Scene& scene) {
    for (const char* name : {"red disk", "blue disk"}) scene.CreateNode(name)->AddComponent<Hopper>(&out);
  });
  engine.LoadSceneImmediately(0);
  out << "engine demo: two disks hop with routines and tweens on the fixed 1/60 s clock\n";
  // 180 frames last 3 s, longer than the routine's 3 * (0.5 + 0.25) + 0.3 = 2.55 s.
  for (int frame = 0; frame < 180; ++frame) engine.Step();
  out << "engine demo: " << engine.time().frameCount << " frames, " << engine.routines().RunningCount()
      << " routines still running\n";
  return 0;
}

}  // namespace tenstack::app
