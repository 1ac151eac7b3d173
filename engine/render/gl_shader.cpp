/*
 * Turns a vertex and a fragment source into one linked GL program, or into an error text with the
 * driver's log. Build runs Compile for each stage, links the results and keeps only the program
 * handle, which the other methods then use. The GL context must be current for these calls, and
 * Build has to succeed before Uniform or Use makes sense.
 */
#include "engine/render/gl_shader.h"

#include <epoxy/gl.h>

namespace dash {
namespace {

GLuint Compile(GLenum stage, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  // The fragment stage is not tried after a failed vertex stage, so the log holds the first
  // failure.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string("shader ") + name + ": " + log;
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    error = std::string("shader ") + name + ": " + text;
    Destroy();
    return false;
  }
  return true;
}

int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program, name); }
void GlShader::Use() const { glUseProgram(program); }

void GlShader::Destroy() {
  if (program) glDeleteProgram(program);
  program = 0;
}

}  // namespace dash
