/*
 * Builds a shader program from a vertex and a fragment body. Create compiles both through Compile,
 * links them and hands the GL name to an object that deletes it; a failure at either stage frees
 * what exists so far and puts the driver's log in the error text. The version header is picked at
 * each compile from the kind of context.
 */
#include "platform/sdl/GlProgram.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/Gl.h"

namespace botyard {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kGlesHeader = "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";

std::string InfoLog(unsigned object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so a reported length of 0 still gives an empty, terminated string.
  std::vector<char> log(size_t(std::max(length, 1)), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

unsigned Compile(GLenum stage, const char* defines, const char* body, std::string& error) {
  unsigned shader = glCreateShader(stage);
  // GLSL wants the version line ahead of everything else, so the defines go between it and the
  // body.
  const char* sources[] = {GlProgram::VersionHeader(), defines, body};
  glShaderSource(shader, 3, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* GlProgram::VersionHeader() { return GlIsDesktop() ? kDesktopHeader : kGlesHeader; }

std::unique_ptr<GlProgram> GlProgram::Create(const char* vertexBody, const char* fragmentBody, std::string& error,
                                             const char* defines) {
  unsigned vertex = Compile(GL_VERTEX_SHADER, defines, vertexBody, error);
  if (vertex == 0) return nullptr;
  unsigned fragment = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return nullptr;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked here and lives until the program is deleted, so neither path
  // below has to free it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

void GlProgram::Use() const { glUseProgram(program_); }

// -1 for a name that is not an active uniform; the glUniform calls silently ignore that location.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace botyard
