/*
 * Uploads a mesh once and then draws any number of copies of it per call. The constructor records
 * the layout of the mesh's own attributes (0 to 2) and the index buffer in a vertex array.
 * Attributes 3 to 7 are only switched on there, as their source is not known until DrawInstances
 * points them at a batch. Constructor, draw and destructor all need the GL context to be current.
 */
#include "render/gpu_mesh.hpp"

#include <cstdint>

#include "render/draw_list.hpp"

namespace render {

namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(static_cast<int>(data.indices.size())) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array remembers this binding, so it must be bound first; drawing then needs no
  // index buffer of its own.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
  for (GLuint attribute = 3; attribute <= 7; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(attribute, 1);
  }
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::DrawInstances(GLuint instanceBuffer, std::size_t offset, int count) const {
  glBindVertexArray(vertexArray_);
  // glVertexAttribPointer takes the buffer bound at the time of the call, so this has to come
  // before the pointers below.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // GLES 3.0 has no base instance, so each batch points the instance attributes at its own records.
  constexpr GLsizei stride = sizeof(MeshInstance);
  // A matrix fills four attribute slots, one per column: column 2 goes to attribute 5, two Vec4
  // past the start of the model.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offset + offsetof(MeshInstance, model) + column * sizeof(engine::Vec4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(MeshInstance, colour)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace render
