// Particles drawn from their system's data: a burst in its start colour that fades over its lifetime, and
// a looping stream that walks through its start gradient.
#include <gtest/gtest.h>

#include "gl_fixture.hpp"
#include "pixel_checks.hpp"

namespace render::testing_support {
namespace {

class ParticlePictureTest : public GlRendererTest {};

const engine::Vec3 kEmitter{0, 1, 2};

engine::Vec2 Screen(const BoardScene& board) { return engine::Vec2(board.camera->WorldToScreenPoint(kEmitter)); }

engine::Gradient FadeOut() { return engine::Gradient({{{1, 1, 1, 1}, 0}}, {{1, 0}, {0, 1}}); }

TEST_F(ParticlePictureTest, ABurstShowsItsStartColourThenFadesAway) {
  BoardScene board;
  board.camera->backgroundColor = {0, 0, 0, 1};
  const Rgba8 background = At(Render(board), Screen(board));
  engine::ParticleSystem* burst = board.AddParticles(kEmitter, engine::ParticleColor::FromColor({1, 0.5f, 0, 1}), 30);
  burst->colorOverLifetime = FadeOut();
  burst->startSpeed = 0;
  burst->startSize = 1.0f;
  const engine::Vec2 at = Screen(board);
  Rgba8 early = At(Render(board, 3), at);
  EXPECT_GT(ChromaSimilarity(Rgb(early), {1, 0.5f, 0}), 0.95f);
  EXPECT_GT(early.r, 150);
  // Half-way through their life the particles are fainter; after it they are gone.
  Rgba8 halfway = At(Render(board, 30), at);
  EXPECT_LT(halfway.r, early.r);
  EXPECT_EQ(At(Render(board, 40), at), background);
}

TEST_F(ParticlePictureTest, ALoopingStreamTakesItsColourFromTheGradientAtEachEmission) {
  BoardScene board;
  board.camera->backgroundColor = {0, 0, 0, 1};
  engine::Gradient greenToBlue({{{0, 1, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}});
  engine::ParticleSystem* stream = board.AddParticles(kEmitter, engine::ParticleColor::FromGradient(greenToBlue), 20);
  stream->looping = true;
  stream->startSpeed = 0;
  stream->startLifetime = 0.2f;
  const engine::Vec2 at = Screen(board);
  // The newest particle is drawn over the older ones at the same spot.
  Rgba8 early = At(Render(board, 6), at);
  Rgba8 late = At(Render(board, 48), at);
  EXPECT_GT(early.g, early.b);
  EXPECT_GT(late.b, late.g);
}

TEST_F(ParticlePictureTest, ADeactivatedEffectTakesItsParticlesWithIt) {
  BoardScene board;
  board.camera->backgroundColor = {0, 0, 0, 1};
  const Rgba8 background = At(Render(board), Screen(board));
  engine::ParticleSystem* burst = board.AddParticles(kEmitter, engine::ParticleColor::FromColor({1, 1, 1, 1}), 10);
  burst->startSpeed = 0;
  const engine::Vec2 at = Screen(board);
  EXPECT_GT(At(Render(board, 2), at).r, 100);
  burst->node()->SetActive(false);
  EXPECT_EQ(At(Render(board, 1), at), background);
}

}  // namespace
}  // namespace render::testing_support
