#pragma once
// The offscreen picture a frame is drawn into: multisampled while drawing, then resolved into a plain
// picture that is shown in the window and read back for screenshots. Drawing offscreen keeps the
// screenshot independent of the window system's buffers.
#include "render/bitmap.hpp"
#include "render/gl.hpp"

namespace render {

class RenderTarget {
 public:
  explicit RenderTarget(int samples);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes the target this size (recreating its buffers when it changes) and binds it for drawing.
  void BeginFrame(int width, int height);
  // Resolves the samples into the plain picture.
  void EndFrame();
  void PresentToWindow() const;
  // The resolved picture, top row first, opaque.
  Bitmap ReadPixels() const;

 private:
  void Release();
  void Create();

  int requestedSamples_;
  int samples_ = 0;
  int width_ = 0;
  int height_ = 0;
  GLuint drawFramebuffer_ = 0;
  GLuint drawColour_ = 0;
  GLuint drawDepth_ = 0;
  GLuint resolvedFramebuffer_ = 0;
  GLuint resolvedColour_ = 0;
};

}  // namespace render
