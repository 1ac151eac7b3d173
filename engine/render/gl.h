// The OpenGL API the renderer is written against: OpenGL 3.3 core through epoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) on the web. The renderer uses only what both have; the build says which
// (DASH_GLES). The renderer includes GL only through this header, the one place that knows which
// of the two it is (the desktop backend of the platform also asks epoxy for the context's version).
#pragma once

#include <string_view>

#if DASH_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace dash {

// The first lines of every shader (gl_shader.cpp puts them in place of the sources' "#version").
#if DASH_GLES
inline constexpr std::string_view kShaderVersionLine =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n"
    "precision mediump sampler2D;\n";
#else
inline constexpr std::string_view kShaderVersionLine = "#version 330 core\n";
#endif

}  // namespace dash
