#pragma once
// A linked shader program. Sources are written once, in the GLSL common to desktop GL 3.3 core and
// OpenGL ES 3.0, without a version line: the right one is put in front for the current context.
#include <memory>
#include <string>

namespace botyard {

class GlProgram {
 public:
  // Needs a current context. `defines` (such as "#define FILL 1\n") go right after the version line of both
  // stages. Nothing on failure, with the compiler's log in `error`.
  static std::unique_ptr<GlProgram> Create(const char* vertexBody, const char* fragmentBody, std::string& error,
                                           const char* defines = "");
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  int Uniform(const char* name) const;
  unsigned Id() const { return program_; }

  // "#version 330 core" on desktop GL, "#version 300 es" (with default precisions) on OpenGL ES.
  static const char* VersionHeader();

 private:
  explicit GlProgram(unsigned program) : program_(program) {}
  unsigned program_ = 0;
};

}  // namespace botyard
