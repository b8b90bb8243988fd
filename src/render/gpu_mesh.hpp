#pragma once
// A built-in mesh in GL buffers, drawn instanced: per-instance model matrices and colours come from a
// buffer the caller fills for each batch.
#include "render/gl.hpp"
#include "render/mesh_builder.hpp"

namespace render {

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` instances whose records start `offset` bytes into the bound instance buffer.
  void DrawInstances(GLuint instanceBuffer, std::size_t offset, int count) const;

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  int indexCount_ = 0;
};

}  // namespace render
