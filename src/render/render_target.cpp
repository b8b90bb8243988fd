/*
 * Keeps two framebuffers of one size: a multisampled one with depth and stencil that drawing goes
 * into, and a single-sampled one that receives the resolved colour. A frame runs BeginFrame, the
 * caller's drawing, then EndFrame; PresentToWindow and ReadPixels read the resolved colour, so
 * before EndFrame they would see the previous frame's picture or undefined contents. The GL names
 * double as state, zero meaning not created. Each method, the destructor included, needs the GL
 * context current.
 */
#include "render/render_target.hpp"

#include <algorithm>
#include <cstring>

namespace render {

RenderTarget::RenderTarget(int samples) : requestedSamples_(samples) {}

RenderTarget::~RenderTarget() { Release(); }

// GL ignores zero names on deletion, so this works before the first Create and twice in a row.
// Zeroing the names afterwards is what makes BeginFrame create the buffers again.
void RenderTarget::Release() {
  GLuint framebuffers[] = {drawFramebuffer_, resolvedFramebuffer_};
  GLuint renderbuffers[] = {drawColour_, drawDepth_, resolvedColour_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  drawFramebuffer_ = resolvedFramebuffer_ = drawColour_ = drawDepth_ = resolvedColour_ = 0;
}

void RenderTarget::Create() {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 on hardware that allows 4 gives 4, and a negative one gives 0, which means
  // single-sampled storage. Colour and depth below must share this count, or the framebuffer would
  // be incomplete.
  samples_ = std::clamp(requestedSamples_, 0, static_cast<int>(maxSamples));

  glGenRenderbuffers(1, &resolvedColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &resolvedFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);

  glGenRenderbuffers(1, &drawColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
}

void RenderTarget::BeginFrame(int width, int height) {
  if (width != width_ || height != height_ || !drawFramebuffer_) {
    Release();
    // GL attachments of zero width or height are incomplete, so each side is at least one pixel.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Create();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::EndFrame() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
  // Resolving samples needs source and destination rectangles of equal size, which holds because
  // Create makes both colour buffers from the same width and height.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::PresentToWindow() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Bitmap RenderTarget::ReadPixels() const {
  Bitmap picture(width_, height_);
  std::vector<Rgba8> rows(picture.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run bottom up.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&picture.at(0, y), &rows[static_cast<std::size_t>(height_ - 1 - y) * width_], static_cast<std::size_t>(width_) * 4);
  for (Rgba8& p : picture.pixels) p.a = 255;
  return picture;
}

}  // namespace render
