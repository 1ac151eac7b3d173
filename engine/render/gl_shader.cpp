/*
 * Build turns two GLSL sources into one linked program, and needs a current GL context. Each
 * source first gets this GL's version line, then is compiled; the first stage to fail ends the
 * build with its log. A failed compile or link leaves no shader or program object of that build
 * behind.
 */
#include "engine/render/gl_shader.h"

#include <string_view>

#include "engine/render/gl.h"

namespace dash {
namespace {

// The shaders are written in GLSL 3.30 and start with its "#version" line: it becomes this GL's
// (gl.h), with the precisions GLSL ES asks for. The two languages agree on everything else the
// renderer uses.
std::string WithVersionLine(std::string_view source) {
  if (source.starts_with("#version")) {
    const size_t end = source.find('\n');
    // A source that is nothing but the version line, with no newline, becomes empty.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
  }
  std::string text(kShaderVersionLine);
  text += source;
  return text;
}

GLuint Compile(GLenum stage, const char* body, std::string& log) {
  const std::string full = WithVersionLine(body);
  // Points into `full`, which must live until glShaderSource has copied the text.
  const char* source = full.c_str();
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
  // Skipped when the vertex stage failed, so `log` keeps that stage's message.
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
  // Only marks the attached shaders for deletion: GL frees them together with the program.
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

// -1 when the linked program has no active uniform of that name, as when the compiler dropped an
// unused one.
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program, name); }
void GlShader::Use() const { glUseProgram(program); }

void GlShader::Destroy() {
  if (program) glDeleteProgram(program);
  // Zero means no program, so a repeated Destroy does nothing.
  program = 0;
}

}  // namespace dash
