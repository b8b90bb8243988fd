#pragma once
// Draws the engine's active scene with OpenGL ES 3.0: the backdrop, the lit meshes in instanced batches,
// then the flat world things and the interface from the texture atlas. It needs a current GL context and
// only reads the scene. Draw calls per frame depend on how many kinds of mesh and texture are in view and
// how the interface's canvases interleave, never on how many disks there are.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/result.hpp"
#include "render/bitmap.hpp"
#include "render/draw_list.hpp"
#include "render/gl.hpp"
#include "render/prebaker.hpp"
#include "render/scene_collector.hpp"
#include "render/sprite_library.hpp"

namespace engine {
class Engine;
}

namespace render {

class Font;
class GpuMesh;
class RenderTarget;
class ShaderProgram;
class TextureAtlas;
class TextureLibrary;

struct FrameCounters {
  // Whether the frame was drawn; a frame that would draw the picture already shown is not.
  bool drawn = false;
  // Whether the scene was read: not when nothing it is drawn by changed since the last read.
  bool read = false;
  int drawCalls = 0;
  int meshInstances = 0;
  int quads = 0;
  int particles = 0;
  // Processor time of reading the scene into the draw list, in milliseconds.
  double sceneReadingCpu = 0;
};

class SceneRenderer {
 public:
  struct Settings {
    std::filesystem::path contentDirectory;
    // The first readable one is used; without any, text is not drawn.
    std::vector<std::string> fontPaths;
    SpriteLibrary::NameColour nameColour;
    int samples = 4;
    // Reads the scene every frame, and logs each frame in which the reader would have kept a picture that
    // is no longer the scene's (a debugging mode; it costs the whole read every frame).
    bool checkReads = false;
  };

  // Fails with the reason when the GL cannot run the renderer.
  // Pictures (sprites, glyphs) baked ahead of use in a frame that draws nothing (Prebaker).
  static constexpr int kPicturesBakedAheadPerFrame = 1;
  static engine::Result<std::unique_ptr<SceneRenderer>> Create(const Settings& settings);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Reads the active scene and draws it into the offscreen picture, width x height pixels, unless it
  // would draw exactly the picture drawn last. Returns whether it drew; only then is there anything new
  // to present.
  bool Render(const engine::Engine& engine, int width, int height);
  // The next Render draws whatever it reads: for a window system that lost the shown picture.
  void RedrawNextFrame() { shownValid_ = false; }
  // Shows the last picture in the window's framebuffer.
  void Present() const;
  Bitmap ReadPixels() const;

  const FrameCounters& lastFrame() const { return counters_; }

 private:
  SceneRenderer() = default;
  engine::Status Init(const Settings& settings);
  void Draw(const DrawList& list);
  void NoteStaleFrame(const engine::Engine& engine);
  void UploadAtlas();
  void DrawBackground(const DrawList& list);
  // The opaque or the see-through batches of the list.
  void DrawMeshes(const DrawList& list, const std::vector<MeshBatch>& batches);
  void DrawQuads(const DrawList& list);
  const GpuMesh& MeshFor(const MeshBatch& batch);
  void EnsureQuadIndices(std::size_t quads);

  std::unique_ptr<TextureAtlas> atlas_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<SceneCollector> collector_;
  std::unique_ptr<Prebaker> prebaker_;
  std::unique_ptr<TextureLibrary> textures_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<ShaderProgram> meshProgram_;
  std::unique_ptr<ShaderProgram> quadProgram_;
  std::unique_ptr<ShaderProgram> backgroundProgram_;
  std::map<std::tuple<int, std::string>, std::unique_ptr<GpuMesh>> meshes_;

  GLuint atlasTexture_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint quadArrays_[2] = {0, 0};
  GLuint quadBuffers_[2] = {0, 0};
  GLuint quadIndexBuffer_ = 0;
  std::size_t quadIndexCapacity_ = 0;
  GLuint emptyArray_ = 0;

  // What this frame read, and what the offscreen picture shows.
  DrawList list_;
  DrawList shown_;
  bool shownValid_ = false;
  bool checkReads_ = false;
  std::int64_t staleFrames_ = 0;
  std::vector<MeshInstance> instances_;
  FrameCounters counters_;
};

}  // namespace render
