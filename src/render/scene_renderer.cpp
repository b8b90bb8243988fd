/*
 * Turns a scene into a picture in an offscreen target, and does as little of that work as it can.
 * Each frame first asks the collector whether anything may have changed, then reads the scene into
 * a draw list, compares that with the list last drawn, and issues GL calls only when they differ.
 * Drawing uploads the changed part of the atlas, then lays down opaque meshes, backdrop,
 * see-through meshes and quads in that order. The passes share GL state such as depth function,
 * depth writes and culling, so each sets what it needs or relies on what the one before left. Init
 * must succeed before a renderer is handed out.
 */
#include "render/scene_renderer.hpp"

#include <cstdint>
#include <string>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "render/cpu_clock.hpp"
#include "render/font.hpp"
#include "render/gpu_mesh.hpp"
#include "render/render_target.hpp"
#include "render/shader_program.hpp"
#include "render/shaders.hpp"
#include "render/texture_atlas.hpp"
#include "render/texture_library.hpp"

namespace render {

using engine::Vec3;

namespace {

// GL takes a byte offset into the bound buffer in the form of a pointer; the result is never
// dereferenced here.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Pixels to normalised device units, keeping the depth a screen quad already carries.
engine::Mat4 PixelTransform(int width, int height) {
  // The matrix is column-major, so m[3] holds the translation. At width 800, x = 0 maps to -1, 400
  // to 0 and 800 to 1; y = 0 is the bottom edge. The depth row stays identity.
  engine::Mat4 m(1.0f);
  m[0][0] = 2.0f / static_cast<float>(width);
  m[1][1] = 2.0f / static_cast<float>(height);
  m[3][0] = -1.0f;
  m[3][1] = -1.0f;
  return m;
}

// The light of the board: from above, over the player's left shoulder.
const Vec3 kToLight = glm::normalize(Vec3(-0.45f, 1.0f, -0.6f));
const Vec3 kLightColour{0.62f, 0.60f, 0.56f};
// The mesh shader mixes ground to sky by the normal's height: a face turned straight up gets the
// full sky colour, one turned sideways the average of both, such as 0.38 in red.
const Vec3 kSkyColour{0.50f, 0.53f, 0.60f};
const Vec3 kGroundColour{0.26f, 0.24f, 0.27f};
// How strongly a label that meshes do not hide shows where a mesh stands in front of it.
constexpr float kSeenThroughOpacity = 0.55f;

// The locations must match those in kQuadVertex. Colour and style bytes are normalised, so 255
// arrives as 1.0 and the shader's 0.5 test on style.x splits at half the byte range. The array
// remembers the buffer, so DrawQuads can refill it without describing the layout again.
void SetupQuadArray(GLuint array, GLuint buffer) {
  glBindVertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  constexpr GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(QuadVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(QuadVertex, style)));
}

}  // namespace

// The constructor cannot report failure, so the fallible work sits in Init. When that fails, the
// half-built renderer is destroyed on return; its GL names are still 0, which the glDelete calls
// ignore.
engine::Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(const Settings& settings) {
  std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
  if (const engine::Status init = renderer->Init(settings); !init) return engine::Error(init.error());
  return renderer;
}

namespace {
// Leaves `program` untouched on failure, so the caller's pointer is only ever set to a linked
// program.
engine::Status BuildProgram(std::unique_ptr<ShaderProgram>& program, const std::string& name, const char* vertexSource,
                            const char* fragmentSource) {
  engine::Result<std::unique_ptr<ShaderProgram>> built = ShaderProgram::Build(name, vertexSource, fragmentSource);
  if (!built) return engine::Error(built.error());
  program = std::move(*built);
  return engine::Ok();
}

// Without a font the game plays on with its text left out; either way the log says which file is drawn.
std::unique_ptr<Font> LoadFont(const std::vector<std::string>& paths, TextureAtlas& atlas) {
  engine::Result<Font::Loaded> loaded = Font::Load(paths, atlas);
  if (!loaded) {
    engine::Log::Write(std::string("render: ") += loaded.error() + "; text is not drawn");
    return nullptr;
  }
  if (!loaded->passedOver.empty()) engine::Log::Write(std::string("render: ") += loaded->passedOver);
  return std::move(loaded->font);
}
}  // namespace

engine::Status SceneRenderer::Init(const Settings& settings) {
  if (engine::Status built = BuildProgram(meshProgram_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment); !built)
    return built;
  if (engine::Status built = BuildProgram(quadProgram_, "quad", shaders::kQuadVertex, shaders::kQuadFragment); !built)
    return built;
  if (engine::Status built =
          BuildProgram(backgroundProgram_, "background", shaders::kBackgroundVertex, shaders::kBackgroundFragment);
      !built)
    return built;

  // The atlas comes first because the font and the sprite library are built on it, and the objects
  // after them take raw pointers or references to both. The header declares these members in the
  // same order, so destruction in reverse keeps the atlas alive longest. font_ may be null here.
  atlas_ = std::make_unique<TextureAtlas>();
  font_ = LoadFont(settings.fontPaths, *atlas_);
  sprites_ = std::make_unique<SpriteLibrary>(*atlas_, font_.get(), settings.contentDirectory, settings.nameColour);
  collector_ = std::make_unique<SceneCollector>(*sprites_, font_.get());
  prebaker_ = std::make_unique<Prebaker>(*sprites_, font_.get());
  checkReads_ = settings.checkReads;
  textures_ = std::make_unique<TextureLibrary>(settings.contentDirectory);
  target_ = std::make_unique<RenderTarget>(settings.samples);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_->size(), atlas_->size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and the default minifying filter expects mipmaps; without this
  // the texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(2, quadArrays_);
  glGenBuffers(2, quadBuffers_);
  glGenBuffers(1, &quadIndexBuffer_);
  for (int i = 0; i < 2; ++i) SetupQuadArray(quadArrays_[i], quadBuffers_[i]);
  // The backdrop's corners come from gl_VertexID, so its array has no attributes at all.
  glGenVertexArrays(1, &emptyArray_);
  glBindVertexArray(0);
  return engine::Ok();
}

// Needs the GL context still current, both for this body and for the members destroyed after it.
SceneRenderer::~SceneRenderer() {
  meshes_.clear();
  glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(2, quadArrays_);
  glDeleteBuffers(2, quadBuffers_);
  glDeleteBuffers(1, &quadIndexBuffer_);
  glDeleteVertexArrays(1, &emptyArray_);
}

// Ends in one of three ways: kept without reading, read but equal to the shown list, or drawn.
// Only the last returns true. With shownValid_ false, as at the start or after RedrawNextFrame,
// both shortcuts are off and the frame is drawn.
bool SceneRenderer::Render(const engine::Engine& engine, int width, int height) {
  counters_ = {};
  const double start = CpuClock::ThreadMilliseconds();
  // The last list read is the one shown (it was shown, or it was the same as the one shown).
  const bool keepShown = shownValid_ && !collector_->MayHaveChanged(engine, width, height);
  if (keepShown && !checkReads_) {
    // Timed before the baking, so that its cost does not count as scene reading. Whatever the
    // baking adds to the atlas reaches the texture with the next Draw, through UploadAtlas.
    counters_.sceneReadingCpu = CpuClock::ThreadMilliseconds() - start;
    // A frame with nothing to draw has time for a picture the scene will show later.
    prebaker_->Bake(engine, kPicturesBakedAheadPerFrame);
    return false;
  }
  counters_.read = true;
  collector_->Collect(engine, width, height, list_);
  const bool unchanged = shownValid_ && list_ == shown_;
  if (keepShown && !unchanged) NoteStaleFrame(engine);
  counters_.sceneReadingCpu = CpuClock::ThreadMilliseconds() - start;
  counters_.particles = static_cast<int>(collector_->particles().ParticleCount());
  if (unchanged) return false;
  // The list read becomes the one shown; the other's storage is read into next frame.
  std::swap(list_, shown_);
  shownValid_ = true;
  counters_.drawn = true;
  Draw(shown_);
  return true;
}

// Reached only with checkReads_ on, since Render otherwise returns before it compares lists. Logs
// at counts 1 to 5, then 600, 1200 and so on.
void SceneRenderer::NoteStaleFrame(const engine::Engine& engine) {
  // The first few, and then now and then: a reader that misses something tends to miss it every frame.
  if (++staleFrames_ <= 5 || staleFrames_ % 600 == 0)
    engine::Log::Write("render: frame " + std::to_string(engine.framesPlayed()) +
                       " would have kept a picture the scene no longer shows (" + std::to_string(staleFrames_) +
                       " such frames)");
}

void SceneRenderer::Draw(const DrawList& list) {
  // Reading the scene may have put new pictures in the atlas, so they must be in the texture
  // before the quads sample it.
  UploadAtlas();
  target_->BeginFrame(list.width, list.height);
  // A scissor rectangle would also limit the clear below.
  glDisable(GL_SCISSOR_TEST);
  // The last frame ended with depth writes off, and a masked depth buffer is not cleared.
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The backdrop goes behind the opaque meshes, where the depth buffer is still clear, so that only the
  // pixels it shows are shaded.
  DrawMeshes(list, list.opaqueBatches);
  DrawBackground(list);
  // These blend with what is already there, so the backdrop has to be in place first.
  DrawMeshes(list, list.transparentBatches);
  DrawQuads(list);
  glBindVertexArray(0);
  target_->EndFrame();
}

void SceneRenderer::Present() const { target_->PresentToWindow(); }

Bitmap SceneRenderer::ReadPixels() const { return target_->ReadPixels(); }

void SceneRenderer::UploadAtlas() {
  std::optional<PixelRect> area = atlas_->TakeChangedArea();
  if (!area) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The pointer passed is the start of the whole bitmap; row length and skips make GL pick the
  // changed rectangle out of it. An area from (10, 4) to (30, 9) sends 20 x 5 pixels, the far
  // edges being exclusive. The settings are global to the context, so they are put back for other
  // uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas_->size());
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, area->x0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, area->y0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0, GL_RGBA,
                  GL_UNSIGNED_BYTE, atlas_->bitmap().pixels.data());
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void SceneRenderer::DrawBackground(const DrawList& list) {
  Vec3 colour = Rgb(list.background);
  backgroundProgram_->Use();
  // A background channel of 0.5 becomes 0.58 at the top and 0.43 at the bottom.
  backgroundProgram_->Set("uTop", glm::mix(colour, Vec3(1.0f), 0.16f));
  backgroundProgram_->Set("uBottom", colour * 0.86f);
  glEnable(GL_DEPTH_TEST);
  // The shader places the triangle at depth 1.0, exactly the cleared value, so GL_LESS would
  // reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyArray_);
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
  // screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counters_.drawCalls;
}

// Builds a mesh the first time its kind and name are drawn and keeps it until the renderer goes.
// The lookup inserts an empty slot, which the next line fills.
const GpuMesh& SceneRenderer::MeshFor(const MeshBatch& batch) {
  auto key = std::tuple(static_cast<int>(batch.kind), batch.meshName);
  std::unique_ptr<GpuMesh>& mesh = meshes_[key];
  if (!mesh) mesh = std::make_unique<GpuMesh>(MeshBuilder::For(batch.kind, batch.meshName));
  return *mesh;
}

void SceneRenderer::DrawMeshes(const DrawList& list, const std::vector<MeshBatch>& batches) {
  if (!list.hasCamera || batches.empty()) return;
  // All batches share one buffer, laid end to end. With batches of 3 and 5 instances, the second
  // is drawn from byte 3 * sizeof(MeshInstance).
  instances_.clear();
  for (const MeshBatch& batch : batches) instances_.insert(instances_.end(), batch.instances.begin(), batch.instances.end());
  counters_.meshInstances += static_cast<int>(instances_.size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
               GL_STREAM_DRAW);

  meshProgram_->Use();
  meshProgram_->Set("uViewProjection", list.projection * list.view);
  meshProgram_->Set("uCameraPosition", list.cameraPosition);
  meshProgram_->Set("uToLight", kToLight);
  meshProgram_->Set("uLightColour", kLightColour);
  meshProgram_->Set("uSkyColour", kSkyColour);
  meshProgram_->Set("uGroundColour", kGroundColour);
  meshProgram_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  // The pass is told by the vector's address, so callers must hand over the list's own member; a
  // copy of the opaque batches would be drawn as see-through.
  const bool opaque = &batches == &list.opaqueBatches;
  glDepthFunc(GL_LESS);
  // See-through meshes are tested against the opaque ones but leave no depth, so they do not hide
  // one another or the quads drawn later.
  glDepthMask(opaque ? GL_TRUE : GL_FALSE);
  if (opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // The shader has already multiplied colour by alpha, hence GL_ONE for the source.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  std::size_t offset = 0;
  for (const MeshBatch& batch : batches) {
    glBindTexture(GL_TEXTURE_2D, textures_->Get(batch.texture));
    MeshFor(batch).DrawInstances(instanceBuffer_, offset * sizeof(MeshInstance), static_cast<int>(batch.instances.size()));
    ++counters_.drawCalls;
    offset += batch.instances.size();
  }
  // The backdrop and the quads never set culling themselves and rely on it being off.
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  // Grows at least twofold to make rebuilding rare: from 100, a need for 120 gives 200 and a need
  // for 500 gives 500.
  std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  // Quad 1 yields 4, 5, 6, 4, 6, 7: two triangles sharing a diagonal. The pattern never depends on
  // the contents, so both streams use the same buffer.
  for (std::uint32_t q = 0; q < capacity; ++q)
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

void SceneRenderer::DrawQuads(const DrawList& list) {
  if (list.quadRuns.empty()) return;
  const std::vector<QuadVertex>* streams[2] = {&list.worldQuads, &list.screenQuads};
  counters_.quads = static_cast<int>((list.worldQuads.size() + list.screenQuads.size()) / 4);
  // The index buffer is bound below, per vertex array; binding it now must not change a mesh's.
  glBindVertexArray(0);
  // Each stream counts its vertices from 0, so the larger one sets the need, not the sum.
  EnsureQuadIndices(std::max(list.worldQuads.size(), list.screenQuads.size()) / 4);
  for (int i = 0; i < 2; ++i) {
    glBindVertexArray(quadArrays_[i]);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffers_[i]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streams[i]->size() * sizeof(QuadVertex)), streams[i]->data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  }
  quadProgram_->Use();
  quadProgram_->Set("uAtlas", 0);
  glUniform1f(quadProgram_->Uniform("uEdge"), static_cast<float>(Font::kEdgeValue) / 255.0f);
  // The outline reaches two and a half baked pixels beyond the letters.
  glUniform1f(quadProgram_->Uniform("uOutlineEdge"),
              (static_cast<float>(Font::kEdgeValue) - 2.5f * Font::kValuePerPixel) / 255.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Quads cover one another by the order of the runs, not by depth.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  const engine::Mat4 world = list.projection * list.view;
  const engine::Mat4 screen = PixelTransform(list.width, list.height);
  const GLint opacity = quadProgram_->Uniform("uOpacity");
  glUniform1f(opacity, 1.0f);
  const auto draw = [this](const QuadRun& run) {
    // Six indices of four bytes per quad: a run that starts at quad 10 begins at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   Offset(run.firstQuad * 6 * sizeof(std::uint32_t)));
    ++counters_.drawCalls;
  };
  for (const QuadRun& run : list.quadRuns) {
    bool isWorld = run.space == QuadSpace::World;
    // Without a camera there is no world transform, but interface runs are still drawn.
    if (isWorld && !list.hasCamera) continue;
    glBindVertexArray(quadArrays_[isWorld ? 0 : 1]);
    quadProgram_->Set("uTransform", isWorld ? world : screen);
    if (isWorld && !run.depthTest) {
      // Seen through the meshes in front, faded there, so that what stands in front still reads first.
      glEnable(GL_DEPTH_TEST);
      // GL_GREATER and GL_LEQUAL are exact opposites and quads write no depth, so each sample
      // passes in just one of the two draws and is never blended twice. Depth function and opacity
      // are back to normal before the next run.
      glDepthFunc(GL_GREATER);
      glUniform1f(opacity, kSeenThroughOpacity);
      draw(run);
      glDepthFunc(GL_LEQUAL);
      glUniform1f(opacity, 1.0f);
      draw(run);
      continue;
    }
    if (run.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    draw(run);
  }
}

}  // namespace render
