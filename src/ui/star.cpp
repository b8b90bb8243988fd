/*
 * Starts the growth routine behind a flag that Reset clears, along with putting the blue sprite
 * back.
 */
#include "ui/star.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"

namespace tenstack {

namespace {
constexpr float kCloseEnough = 0.01f;
constexpr float kGrowthRate = 10.0f;
}  // namespace

engine::Image* Star::image() { return node()->GetComponent<engine::Image>(); }

void Star::StarAnim() {
  if (animDone) return;
  animDone = true;
  StartRoutine(StarAnimation());
}

void Star::Reset() {
  if (engine::Image* picture = image()) picture->sprite = blueSprite;
  animDone = false;
}

engine::Routine Star::StarAnimation() {
  const engine::Vec3 grown{1.3f, 1.3f, 1.3f};
  const engine::Vec3 rest{1.0f, 1.0f, 1.0f};
  if (engine::Image* picture = image()) picture->sprite = yellowSprite;
  for (const engine::Vec3& target : {grown, rest}) {
    while (engine::mathf::Distance(node()->localScale(), target) > kCloseEnough) {
      // Closes a share of the remaining gap: at 0.02 s a frame t is 0.2, so 1.0 becomes 1.06 on
      // the way to 1.3.
      float t = engine::mathf::Clamp01(engine::Time::deltaTime() * kGrowthRate);
      node()->SetLocalScale(engine::mathf::Lerp(node()->localScale(), target, t));
      co_await engine::NextFrame{};
    }
  }
  // The loop stops within 0.01 of the target, so the exact size is set here.
  node()->SetLocalScale(rest);
}

}  // namespace tenstack
