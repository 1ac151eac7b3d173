// A GLSL program built from a vertex and a fragment source, with its uniform locations looked up
// once, when it is built (never per frame).
#pragma once

#include <string>

namespace dash {

class GlShader {
 public:
  // Compiles and links; false with the compiler's log in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  int Uniform(const char* name) const;
  void Use() const;
  void Destroy();
  unsigned Program() const { return program; }

 private:
  unsigned program = 0;
};

}  // namespace dash
