/*
 * Compiles and links a pair of shader sources into a GL program and sets its uniforms. Build
 * returns either a finished object, which deletes the program when destroyed, or an error with the
 * program's name and the driver's log. Use has to come before any Set, because GL writes uniforms
 * to the program in use.
 */
#include "render/shader_program.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace render {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so an empty log still reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

// On success the caller owns the shader and must delete it; on failure it is deleted here, after
// its log has been read.
engine::Result<GLuint> Compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  std::string message = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
  glDeleteShader(shader);
  return engine::Error(std::move(message));
}

}  // namespace

engine::Result<std::unique_ptr<ShaderProgram>> ShaderProgram::Build(const std::string& name, const char* vertexSource,
                                                                    const char* fragmentSource) {
  const engine::Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  if (!vertex) return engine::Error(name + " " + vertex.error());
  const engine::Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment) {
    // The vertex shader compiled, so it has to be released here.
    glDeleteShader(*vertex);
    return engine::Error(name + " " + fragment.error());
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vertex);
  glAttachShader(program, *fragment);
  glLinkProgram(program);
  // The linked program no longer needs them, and deleting before the status check covers both
  // outcomes.
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string message = name + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return engine::Error(std::move(message));
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::Use() const { glUseProgram(program_); }

// Gives -1 for a name the linked program does not use. GL silently ignores writes to -1, so a
// misspelt name raises no error.
GLint ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::Set(const char* name, const engine::Mat4& value) const {
  // No transpose, as glm stores matrices by column, the way GL reads them.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const engine::Vec3& value) const {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const engine::Vec4& value) const {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}
// Also serves samplers, whose value is the texture unit's number: 0 for GL_TEXTURE0.
void ShaderProgram::Set(const char* name, int value) const { glUniform1i(Uniform(name), value); }

}  // namespace render
