#pragma once
// A linked GLSL ES 3.00 program and its uniform locations.
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "engine/result.hpp"
#include "render/gl.hpp"

namespace render {

class ShaderProgram {
 public:
  // Fails with the compiler's or linker's message when the sources do not build.
  static engine::Result<std::unique_ptr<ShaderProgram>> Build(const std::string& name, const char* vertexSource,
                                                              const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const;
  GLint Uniform(const char* name) const;
  void Set(const char* name, const engine::Mat4& value) const;
  void Set(const char* name, const engine::Vec3& value) const;
  void Set(const char* name, const engine::Vec4& value) const;
  void Set(const char* name, int value) const;

 private:
  explicit ShaderProgram(GLuint program) : program_(program) {}
  GLuint program_;
};

}  // namespace render
