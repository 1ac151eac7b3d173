#include "engine/render/renderer.h"

#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/frustum.h"
#include "engine/render/screenshot.h"
#include "engine/render/text_layers.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/scene_look.h"

namespace dash {
namespace {

// The light of every scene, in linear colour: a warm sun from above, behind the runner's left
// shoulder, and a soft sky/ground ambient, balanced so that a white face towards the sun reads
// white and saturated colours keep their hue in the shade.
const Vec3 kToLight = glm::normalize(Vec3(-0.35f, 0.9f, -0.45f));
const Vec3 kLightColor(1.0f, 0.9f, 0.76f);
const Vec3 kSkyAmbient(0.50f, 0.56f, 0.66f);
const Vec3 kGroundAmbient(0.36f, 0.32f, 0.28f);
constexpr float kFogStart = 40;  // metres
constexpr float kFogEnd = 150;
constexpr float kEdgeWidth = 0.06f;  // metres of darkened rim along the edges of boxes
// The sky's grid: rows close enough (20 pixels at 960) that the haze over the horizon stays smooth.
constexpr int kSkyColumns = 4, kSkyRows = 48;
const Color kBarColor{0.05f, 0.06f, 0.09f, 1};  // the side bars of a landscape window
// The notice over a paused game: the picture dimmed, a card in the interface's navy, a pale hint.
const Color kPauseVeil{0.02f, 0.03f, 0.08f, 0.55f};
const Color kPausePanel{0.05f, 0.08f, 0.2f, 0.85f};
const Color kPauseHint{1, 0.91f, 0.66f, 1};
constexpr float kButtonLip = 12;  // reference pixels of darker edge under a button

// The untransformed position goes along as vLocal, because the fragment shader measures the
// distance to a box's edges in the box's own axes. The normal has its own matrix and is normalized
// again per pixel, after interpolation.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLocal = aPosition;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProj * world;
}
)";

// Colours arrive in linear light (the renderer decodes the materials' sRGB colours) and are lit
// there; the result is encoded back with gamma 2 (a square root: close to sRGB's curve, and cheap
// on a software renderer, where pow per pixel is not).
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform vec3 uScale;
uniform float uEdge;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

// The share of the sunlight that reaches the fragment (kShadowFourTaps or kShadowOneTap).
float Lit(vec3 n);

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uCamera - vWorld;
  // Two-sided: a face seen from behind (a quad, a plane) is lit as its visible side.
  if (dot(n, toEye) < 0.0) n = -n;
  float diffuse = max(dot(n, uLightDir), 0.0) * Lit(n);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 color = uColor.rgb * (ambient + uLightColor * diffuse) + uEmission;
  if (uEdge > 0.0) {
    // Boxes: the distance to the nearest edge of the face is the middle of the three distances
    // to the sides (the face's own axis is ~0). A thin darker rim makes the edges read.
    vec3 d = 0.5 * uScale - abs(vLocal * uScale);
    float edge = max(min(d.x, d.y), min(max(d.x, d.y), d.z));
    color *= mix(0.62, 1.0, smoothstep(0.0, uEdge, edge));
  }
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(toEye));
  color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
  fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), uColor.a);
}
)";

// The shadow lookup, offset along the normal against self-shadowing; each tap is filtered by the
// hardware (four compares). Four taps soften the edges further; one is the cheap edge of a scene
// drawn below full size. Two programs rather than a branch: a software renderer runs both sides
// of a branch for a block of pixels, so a branch saves nothing there.
const char* kShadowFourTaps = R"(
float Lit(vec3 n) {
  vec4 p = uShadowMatrix * vec4(vWorld + n * 0.04, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  sum += texture(uShadowMap, vec3(s.xy + vec2(-0.5, -0.5) * texel, s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(0.5, -0.5) * texel, s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(-0.5, 0.5) * texel, s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(0.5, 0.5) * texel, s.z));
  return sum * 0.25;
}
)";

const char* kShadowOneTap = R"(
float Lit(vec3 n) {
  vec4 p = uShadowMatrix * vec4(vWorld + n * 0.04, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  return texture(uShadowMap, s);
}
)";

// The sky: the camera's background colour, deeper overhead and pale at the horizon (where the fog
// meets it), with a soft haze just above the horizon line and a darker haze below it. Linear
// colours in, gamma 2 out. The colour is worked out at the corners of a grid of cells over the
// screen at the far plane (uCells: columns, rows) and blended across each cell, so a pixel costs
// no more than a particle's; the grid is drawn after the opaque objects, so that only the pixels
// they left uncovered are shaded at all. The warm haze fades out just below the horizon line.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCamera;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec2 uCells;
out vec3 vColor;
const vec2 kCorner[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
  int columns = int(uCells.x);
  int cell = gl_VertexID / 6;
  int row = cell / columns;
  vec2 at = vec2(float(cell - row * columns), float(row)) + kCorner[gl_VertexID - cell * 6];
  vec2 ndc = at / uCells * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(ndc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCamera);
  float y = direction.y;
  vec3 above = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, y));
  vec3 below = mix(uHorizon, uHorizon * vec3(0.78, 0.80, 0.84), smoothstep(0.0, -0.25, y));
  vec3 color = (y >= 0.0 ? above : below) + vec3(0.10, 0.08, 0.05) * exp(-abs(y) * (y >= 0.0 ? 18.0 : 60.0));
  vColor = sqrt(clamp(color, 0.0, 1.0));
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Only depth is wanted, and the rasterizer writes that without any shader output.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Particle colours are not lit and stay in their encoded form, so the linear fog colour is encoded
// with a square root before the two are mixed. Fog is worked out per vertex, which is enough for
// quads this small, and the alpha is left alone.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(uCamera - aPosition));
  vColor = vec4(mix(aColor.rgb, sqrt(uFogColor), fog), aColor.a);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The texture holds layers, not colours (text_layers.h): red the letters, or 1 for a plain fill,
// in the vertex colour; green the outline, in uOutline; blue the drop shadow, black. The letters
// cover the outline, which covers the shadow, and all three fade with the vertex alpha. The
// outline is eight overlapping copies that each fade, so its cover falls from green at full
// colour along a curve whose slope at nothing is the copies' summed alpha (alpha × uOutlineSum):
// exact for one copy, close for more, with no power per pixel. The result is premultiplied by its
// alpha (the blend adds the destination times one less that alpha).
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uOutline;
uniform float uOutlineSum;
out vec4 fragColor;
void main() {
  vec4 layers = texture(uTexture, vUv);
  float fade = vColor.a;
  float letters = layers.r * fade;
  float sum = layers.a * uOutlineSum;
  float outline = sum * layers.g * fade / max(mix(layers.g, sum, fade), 1e-4);
  float under = outline + layers.b * fade * (1.0 - outline);
  fragColor = vec4(vColor.rgb * letters + uOutline * (outline * (1.0 - letters)), letters + under * (1.0 - letters));
}
)";

// A scene drawn smaller than the window, stretched over the viewport (linear filtering).
const char* kSceneImageVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSceneImageFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }
// sRGB-ish colour to linear light: gamma 2, the inverse of the shaders' square-root encoding.
Vec3 ToLinear(Vec3 c) { return c * c; }
Vec4 Rgba(const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }
// The renderer's own light colour, tinted by the level's look when it has one.
Vec3 Tinted(const Vec3& light, const Color& tint) { return light * Rgb(tint); }

// The vertex array and the array buffer must both be bound before this call: the attribute is
// stored in the first and remembers the second. Components are floats, passed on unnormalized.
void VertexAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

// Shutdown deletes GL objects, so the context must still be current here unless Shutdown has
// already run, in which case this does nothing.
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string& error) {
  // Built by appending: GCC 12 sees a false overflow in the sum of a string and a literal.
  std::string fourTaps = kMeshFragment, oneTap = kMeshFragment;
  fourTaps += kShadowFourTaps;
  oneTap += kShadowOneTap;
  if (!meshPrograms[0].shader.Build("mesh", kMeshVertex, fourTaps.c_str(), error) ||
      !meshPrograms[1].shader.Build("mesh, one shadow tap", kMeshVertex, oneTap.c_str(), error) ||
      !skyShader.Build("sky", kSkyVertex, kSkyFragment, error) ||
      !shadowShader.Build("shadow", kShadowVertex, kShadowFragment, error) ||
      !particleShader.Build("particle", kParticleVertex, kParticleFragment, error) ||
      !uiShader.Build("interface", kUiVertex, kUiFragment, error) ||
      !sceneImageShader.Build("scene image", kSceneImageVertex, kSceneImageFragment, error)) {
    return false;
  }
  for (MeshProgram& program : meshPrograms) {
    const GlShader& s = program.shader;
    program.uniforms = MeshUniforms{s.Uniform("uModel"),       s.Uniform("uNormal"),    s.Uniform("uViewProj"),
                                    s.Uniform("uColor"),       s.Uniform("uEmission"),  s.Uniform("uLightDir"),
                                    s.Uniform("uLightColor"),  s.Uniform("uSky"),       s.Uniform("uGround"),
                                    s.Uniform("uCamera"),      s.Uniform("uFogColor"),  s.Uniform("uFogRange"),
                                    s.Uniform("uShadowMatrix"), s.Uniform("uShadowMap"), s.Uniform("uScale"),
                                    s.Uniform("uEdge")};
  }
  skyInverseViewProj = skyShader.Uniform("uInverseViewProj");
  skyCamera = skyShader.Uniform("uCamera");
  skyHorizon = skyShader.Uniform("uHorizon");
  skyZenith = skyShader.Uniform("uZenith");
  skyCells = skyShader.Uniform("uCells");
  glGenVertexArrays(1, &skyVao);
  shadowModel = shadowShader.Uniform("uModel");
  shadowViewProj = shadowShader.Uniform("uViewProj");
  particleViewProj = particleShader.Uniform("uViewProj");
  particleCamera = particleShader.Uniform("uCamera");
  particleFogColor = particleShader.Uniform("uFogColor");
  particleFogRange = particleShader.Uniform("uFogRange");
  uiProjection = uiShader.Uniform("uProjection");
  uiTexture = uiShader.Uniform("uTexture");
  uiOutline = uiShader.Uniform("uOutline");
  uiOutlineSum = uiShader.Uniform("uOutlineSum");
  sceneImageTexture = sceneImageShader.Uniform("uScene");

  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshData data = BuildMesh(static_cast<MeshKind>(i));
    GpuMesh& gpu = meshes[i];
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    VertexAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    VertexAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    gpu.count = static_cast<int>(data.indices.size());
  }

  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  VertexAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  VertexAttribute(1, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  VertexAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  VertexAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  VertexAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  glBindVertexArray(0);

  // A plain fill in the interface's layers: all letter, no outline, no shadow.
  const uint8_t solid[4] = {255, 0, 0, 0};
  glGenTextures(1, &solidTexture);
  glBindTexture(GL_TEXTURE_2D, solidTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, solid);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // 16-bit depth given as unsigned shorts: the one form of it that both GL and WebGL 2 take.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  const GLenum noColor = GL_NONE;
  glDrawBuffers(1, &noColor);
  glReadBuffer(GL_NONE);
  const bool shadowComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowComplete) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }

  if (!text.Init(error)) return false;
  renderers.reserve(256);
  particleSystems.reserve(16);
  particleVertices.reserve(6 * 512);
  uiVertices.reserve(6 * 256);
  uiBatches.reserve(64);
  ready = true;
  return true;
}

// Copies the data to the start of the buffer, replacing the last frame's. Storage grows to the
// larger of the need and twice the old capacity: from 1000 bytes, a need of 1200 gives 2000 and a
// need of 5000 gives 5000. The capacity belongs to one buffer and must be passed with that same
// buffer each time. The buffer is left bound.
void Renderer::Upload(unsigned buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Looks the name up every time, but logs an unknown one only once, with the first object met that
// uses it. Both the shadow pass and the scene pass call this each frame, so the log would
// otherwise fill up. On false, kind must not be used.
bool Renderer::ResolveMesh(const MeshRenderer& renderer, MeshKind& kind) {
  if (MeshKindFromName(renderer.mesh, kind)) return true;
  if (std::find(reportedMeshes.begin(), reportedMeshes.end(), renderer.mesh) == reportedMeshes.end()) {
    reportedMeshes.push_back(renderer.mesh);
    Log::Error("render: " + renderer.GetGameObject().Name() + ": unknown mesh \"" + renderer.mesh +
               "\" (cube, sphere, capsule, cylinder, plane or quad); it is not drawn");
  }
  return false;
}

// The alpha limit of 0.999 has to agree with the one in DrawScene, which switches to blending once
// and never back. An opaque object placed after a see-through one would be drawn blended and
// without depth. The partition is stable, so each group keeps the engine's order; see-through
// objects are not sorted by distance.
void Renderer::CollectRenderers(Engine& engine) {
  engine.FindObjectsOfType<MeshRenderer>(renderers);
  // Opaque first, then the see-through ones, which blend over them without writing depth.
  std::stable_partition(renderers.begin(), renderers.end(),
                        [](const MeshRenderer* r) { return r->GetMaterial().GetColor("_BaseColor").a >= 0.999f; });
}

void Renderer::SetSceneScale(float scale) { sceneScale = std::clamp(scale, 0.25f, 1.0f); }

bool Renderer::SceneTarget(int width, int height) {
  if (sceneTargetFailed) return false;
  if (sceneFramebuffer && width == sceneTargetWidth && height == sceneTargetHeight) return true;
  if (!sceneFramebuffer) {
    glGenFramebuffers(1, &sceneFramebuffer);
    glGenTextures(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render: the scene's offscreen target is incomplete; the scene is drawn at full size");
    sceneTargetFailed = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  sceneTargetWidth = width;
  sceneTargetHeight = height;
  return true;
}

// The picture fills the whole target here, so no bars are drawn.
void Renderer::Render(Engine& engine, Vec2 viewport) { Render(engine, Rect{Vec2(0), viewport}, viewport); }

void Renderer::Render(Engine& engine, const Rect& viewport, Vec2 target) {
  if (!ready) return;
  const int x = static_cast<int>(viewport.min.x), y = static_cast<int>(viewport.min.y);
  const int width = std::max(1, static_cast<int>(viewport.size.x));
  const int height = std::max(1, static_cast<int>(viewport.size.y));
  const Camera* camera = Camera::Main(engine);
  counters = DrawCounters{};

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (x > 0 || y > 0 || width < static_cast<int>(target.x) || height < static_cast<int>(target.y)) {
    // The bars beside the picture.
    glViewport(0, 0, std::max(1, static_cast<int>(target.x)), std::max(1, static_cast<int>(target.y)));
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);

  // Culling is set per draw (Faces); the interface draws without.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  culling = frontClockwise = false;
  if (camera) {
    CollectRenderers(engine);
    look = engine.FindObjectOfType<SceneLook>();  // only for this frame: the scene may go
    const Transform& eye = camera->GetTransform();
    const Vec3 focus = eye.Position() + eye.Rotation() * Vec3(0, 0, kShadowFocusAhead);
    // The light's view is centred on the focus, snapped to whole texels so that shadows do not
    // crawl as the camera moves.
    const Mat4 lightView = glm::lookAt(Vec3(0), -kToLight, std::fabs(kToLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    Vec3 f = Vec3(lightView * Vec4(focus, 1));
    const float texel = kShadowExtent / kShadowMapSize;
    f.x = std::round(f.x / texel) * texel;
    f.y = std::round(f.y / texel) * texel;
    const float half = kShadowExtent / 2;
    const Mat4 lightViewProj = glm::ortho(f.x - half, f.x + half, f.y - half, f.y + half, -f.z - 80, -f.z + 80) * lightView;
    DrawShadowMap(lightViewProj);

    // A smaller scene is drawn offscreen at the viewport's shape, then stretched over it.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale)));
    const bool offscreen = sceneScale < 1 && SceneTarget(sceneWidth, sceneHeight);
    if (offscreen) {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
      glDisable(GL_SCISSOR_TEST);
      glViewport(0, 0, sceneWidth, sceneHeight);
      counters.sceneWidth = sceneWidth;
      counters.sceneHeight = sceneHeight;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(x, y, width, height);
      counters.sceneWidth = width;
      counters.sceneHeight = height;
    }
    const Color& sky = camera->background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Mat4 viewProj = camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->ViewMatrix();
    DrawScene(*camera, viewProj, lightViewProj);
    DrawParticles(engine, *camera, viewProj);
    if (offscreen) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(x, y, width, height);
      glEnable(GL_SCISSOR_TEST);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      sceneImageShader.Use();
      glUniform1i(sceneImageTexture, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, sceneColor);
      glBindVertexArray(skyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      Drew(1);
    }
  } else {
    glViewport(x, y, width, height);
    glClearColor(0.08f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawInterface(engine, Vec2(width, height));
  glDisable(GL_SCISSOR_TEST);
  const int64_t frame = engine.GetTime().frameCount;
  if (frame % 60 == 0) text.Trim(frame);
}

void Renderer::Faces(bool cull, bool clockwise) {
  if (cull != culling) {
    if (cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    culling = cull;
  }
  if (cull && clockwise != frontClockwise) {
    glFrontFace(clockwise ? GL_CW : GL_CCW);
    frontClockwise = clockwise;
  }
}

bool Renderer::TwoSided(const MeshRenderer& renderer, MeshKind kind, float alpha) {
  return renderer.twoSided || kind == MeshKind::Plane || kind == MeshKind::Quad || alpha < 0.999f;
}

void Renderer::DrawShadowMap(const Mat4& lightViewProj) {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadowShader.Use();
  glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  MeshKind kind{};
  const Frustum lightBox(lightViewProj);
  for (const MeshRenderer* r : renderers) {
    if (!r->Enabled() || !r->castShadows || !ResolveMesh(*r, kind)) continue;
    const float alpha = r->GetMaterial().GetColor("_BaseColor").a;
    if (alpha < 0.5f) continue;
    const Mat4 model = r->GetTransform().LocalToWorld();
    if (!lightBox.Sees(Vec3(model[3]), BoundingRadius(kind, model))) continue;
    const GpuMesh& gpu = meshes[static_cast<size_t>(kind)];
    // The light's view is not mirrored: its front faces appear clockwise (meshes.h).
    Faces(!TwoSided(*r, kind, alpha), glm::determinant(glm::mat3(model)) > 0);
    glUniformMatrix4fv(shadowModel, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    Drew(gpu.count / 3);
  }
  Faces(false, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_SCISSOR_TEST);
}

// The level's look replaces a default only where its value is above zero. The end is kept within
// the far plane, so that objects are fully fogged before they are clipped, and the start within
// half of the end, so that the range cannot collapse. A far plane at 60 turns the default 40 to
// 150 into 30 to 60.
Vec2 Renderer::FogRange(const Camera& camera) const {
  const float wantedEnd = look && look->fogEnd > 0 ? look->fogEnd : kFogEnd;
  const float wantedStart = look && look->fogStart > 0 ? look->fogStart : kFogStart;
  const float fogEnd = std::min(wantedEnd, camera.farClip);
  return Vec2(std::min(wantedStart, fogEnd * 0.5f), fogEnd);
}

Vec3 Renderer::Horizon(const Camera& camera) { return ToLinear(glm::mix(Rgb(camera.background), Vec3(1), 0.4f)); }

void Renderer::DrawSky(const Camera& camera, const Mat4& viewProj) {
  Faces(false, false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  skyShader.Use();
  const Mat4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(skyInverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  const Vec3 eye = camera.GetTransform().Position();
  glUniform3fv(skyCamera, 1, glm::value_ptr(eye));
  const Vec3 horizon = Horizon(camera), zenith = ToLinear(Rgb(camera.background)) * 0.8f;
  glUniform3fv(skyHorizon, 1, glm::value_ptr(horizon));
  glUniform3fv(skyZenith, 1, glm::value_ptr(zenith));
  glUniform2f(skyCells, kSkyColumns, kSkyRows);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
  Drew(kSkyColumns * kSkyRows * 2);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawScene(const Camera& camera, const Mat4& viewProj, const Mat4& lightViewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const MeshProgram& program = meshPrograms[ShadowTaps() == 4 ? 0 : 1];
  const MeshUniforms& mesh = program.uniforms;
  program.shader.Use();
  const Vec3 eye = camera.GetTransform().Position();
  // Clip space to texture space for the shadow lookup.
  const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(mesh.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toTexture * lightViewProj));
  glUniform3fv(mesh.lightDir, 1, glm::value_ptr(kToLight));
  const Vec3 sun = look ? Tinted(kLightColor, look->sunTint) : kLightColor;
  const Vec3 skyLight = look ? Tinted(kSkyAmbient, look->skyLightTint) : kSkyAmbient;
  const Vec3 groundLight = look ? Tinted(kGroundAmbient, look->groundLightTint) : kGroundAmbient;
  glUniform3fv(mesh.lightColor, 1, glm::value_ptr(sun));
  glUniform3fv(mesh.sky, 1, glm::value_ptr(skyLight));
  glUniform3fv(mesh.ground, 1, glm::value_ptr(groundLight));
  glUniform3fv(mesh.camera, 1, glm::value_ptr(eye));
  const Vec3 fogColor = Horizon(camera);
  glUniform3fv(mesh.fogColor, 1, glm::value_ptr(fogColor));
  const Vec2 fog = FogRange(camera);
  glUniform2f(mesh.fogRange, fog.x, fog.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glUniform1i(mesh.shadowMap, 0);

  bool blending = false;
  MeshKind kind{};
  const Frustum view(viewProj);
  for (const MeshRenderer* r : renderers) {
    if (!r->Enabled() || !ResolveMesh(*r, kind)) continue;
    const Color base = r->GetMaterial().GetColor("_BaseColor");
    if (base.a <= 0) continue;
    const Mat4 model = r->GetTransform().LocalToWorld();
    if (!view.Sees(Vec3(model[3]), BoundingRadius(kind, model))) continue;
    if (base.a < 0.999f && !blending) {
      // The opaque objects are done: the sky fills what they left, then the see-through ones.
      blending = true;
      DrawSky(camera, viewProj);
      program.shader.Use();
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    // The mirrored view shows front faces counter-clockwise; a mirrored object flips them again.
    Faces(!TwoSided(*r, kind, base.a), glm::determinant(glm::mat3(model)) < 0);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const Vec3 scale(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
    glUniform3fv(mesh.scale, 1, glm::value_ptr(scale));
    glUniform1f(mesh.edge, kind == MeshKind::Cube ? kEdgeWidth : 0.0f);
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mesh.normal, 1, GL_FALSE, glm::value_ptr(normal));
    const Vec4 linear(ToLinear(Rgb(base)), base.a);
    glUniform4fv(mesh.color, 1, glm::value_ptr(linear));
    const Vec3 emission = ToLinear(Rgb(r->GetMaterial().GetColor("_EmissionColor")));
    glUniform3fv(mesh.emission, 1, glm::value_ptr(emission));
    const GpuMesh& gpu = meshes[static_cast<size_t>(kind)];
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    Drew(gpu.count / 3);
  }
  Faces(false, false);
  if (!blending) DrawSky(camera, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj) {
  engine.FindObjectsOfType<ParticleSystem>(particleSystems);
  particleVertices.clear();
  const Quat facing = camera.GetTransform().Rotation();
  const Vec3 right = facing * Vec3(1, 0, 0), up = facing * Vec3(0, 1, 0);
  for (const ParticleSystem* system : particleSystems) {
    if (!system->Enabled()) continue;
    const float half = system->size * 0.5f;
    for (const ParticleSystem::Particle& p : system->Particles()) {
      if (p.color.a <= 0) continue;
      const Vec4 color = Rgba(p.color);
      const Vec3 r = right * half, u = up * half;
      const ParticleVertex a{p.position - r - u, color}, b{p.position + r - u, color}, c{p.position + r + u, color},
          d{p.position - r + u, color};
      particleVertices.insert(particleVertices.end(), {a, b, c, a, c, d});
    }
  }
  if (particleVertices.empty()) return;
  Upload(particleVbo, particleCapacity, particleVertices.data(), particleVertices.size() * sizeof(ParticleVertex));
  particleShader.Use();
  glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const Vec3 eye = camera.GetTransform().Position();
  glUniform3fv(particleCamera, 1, glm::value_ptr(eye));
  const Vec3 fogColor = Horizon(camera);
  glUniform3fv(particleFogColor, 1, glm::value_ptr(fogColor));
  const Vec2 fog = FogRange(camera);
  glUniform2f(particleFogRange, fog.x, fog.y);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(particleVao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
  Drew(static_cast<int64_t>(particleVertices.size() / 3));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Records the vertices appended since firstVertex, and must be called before anything else is
// appended. Only a neighbour with the same texture is merged, which keeps the painting order:
// white shapes of 6 and 6 vertices, a label of 60 and a white shape of 6 become batches of 12, 60
// and 6. If nothing was appended, nothing is recorded.
void Renderer::AddUi(unsigned texture, size_t firstVertex) {
  const int added = static_cast<int>(uiVertices.size() - firstVertex);
  if (added <= 0) return;
  if (!uiBatches.empty() && uiBatches.back().texture == texture) {
    uiBatches.back().count += added;
  } else {
    uiBatches.push_back(UiBatch{texture, static_cast<int>(firstVertex), added});
  }
}

void Renderer::AppendText(std::string_view line, std::string_view font, int pixels, const Rect& rect,
                          TextAlignment alignment, const Color& color, int64_t frame) {
  const size_t first = uiVertices.size();
  const TextTexture* block = text.Get(line, font, pixels, static_cast<int>(std::ceil(rect.size.x)),
                                      HorizontalAlignment(alignment), frame);
  if (!block) return;
  // The block's texture holds its outline and drop shadow around the letters (text_layers.h).
  const Vec2 at = PlaceText(rect, block->size, alignment) + block->offset;
  AppendQuad(at, at + block->extent, Vec2(0), Vec2(1), Rgba(color), uiVertices);
  AddUi(block->texture, first);
}

void Renderer::AppendPauseNotice(Vec2 screen, int64_t frame) {
  // In reference pixels of the portrait canvas (1080 wide), scaled to the screen's width.
  const float unit = screen.x / 1080;
  size_t first = uiVertices.size();
  AppendQuad(Vec2(0), screen, Vec2(0), Vec2(1), Rgba(kPauseVeil), uiVertices);
  const Vec2 card(820 * unit, 400 * unit);
  const Rect panel{screen / 2.0f - card / 2.0f, card};
  AppendRoundedRect(panel, 90 * unit, Rgba(kPausePanel), uiVertices);
  AddUi(solidTexture, first);
  const Rect title{panel.min + Vec2(0, card.y * 0.45f), Vec2(card.x, card.y * 0.45f)};
  const Rect hint{panel.min + Vec2(0, card.y * 0.12f), Vec2(card.x, card.y * 0.3f)};
  AppendText("PAUSED", "", static_cast<int>(std::lround(130 * unit)), title, TextAlignment::MiddleCenter, Color{},
             frame);
  AppendText("tap to go on", "", static_cast<int>(std::lround(64 * unit)), hint, TextAlignment::MiddleCenter,
             kPauseHint, frame);
}

void Renderer::DrawInterface(Engine& engine, Vec2 viewport) {
  uiVertices.clear();
  uiBatches.clear();
  const int64_t frame = engine.GetTime().frameCount;
  // The interface is laid out on the engine's screen, which is the viewport in play; a replay
  // keeps the recorded screen, and its layout is fitted to the window's viewport.
  const Vec2 layout = engine.ScreenSize().x > 0 && engine.ScreenSize().y > 0 ? engine.ScreenSize() : viewport;
  if (UiSystem* ui = engine.GetModule<UiSystem>()) {
    // Lay out again: the frame's code after the pointer events may have moved or shown elements.
    ui->Layout();
    AppendNodes(*ui, frame);
  }
  if (engine.Paused()) AppendPauseNotice(layout, frame);
  if (uiBatches.empty()) return;
  Upload(uiVbo, uiCapacity, uiVertices.data(), uiVertices.size() * sizeof(UiVertex));
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader's colour comes premultiplied
  uiShader.Use();
  glUniform3f(uiOutline, kTextOutline.r, kTextOutline.g, kTextOutline.b);
  glUniform1f(uiOutlineSum, kTextOutlineSum);
  const Mat4 projection = glm::ortho(0.0f, layout.x, 0.0f, layout.y, -1.0f, 1.0f);
  glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  for (const UiBatch& batch : uiBatches) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    Drew(batch.count / 3);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::AppendNodes(UiSystem& ui, int64_t frame) {
  for (const UiSystem::Node& node : ui.Nodes()) {
    const Graphic* graphic = node.graphic.Get();
    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
    const Color color = graphic->DisplayColor();
    if (color.a <= 0) continue;
    const size_t first = uiVertices.size();
    if (const auto* image = dynamic_cast<const Image*>(graphic); image && image->sprite == "vignette") {
      AppendVignette(node.rect, Rgba(color), uiVertices);
      AddUi(solidTexture, first);
    } else if (image) {
      const float radius = image->cornerRadius * node.unit.y;
      if (radius > 0 && (image->fillMethod != FillMethod::Radial || image->FillAmount() >= 1)) {
        const Rect filled = image->fillMethod == FillMethod::Radial
                                ? node.rect
                                : LinearFillRect(node.rect, image->fillMethod, image->fillOrigin, image->FillAmount());
        // A button stands on a darker lip that disappears while it is held down.
        const Selectable* button = image->GetGameObject().GetComponent<Selectable>();
        if (button && !button->IsPressed() && button->IsInteractable()) {
          const float lip = std::round(kButtonLip * node.unit.y);
          const Vec4 shade(color.r * 0.62f, color.g * 0.62f, color.b * 0.62f, color.a);
          AppendRoundedRect(Rect{filled.min - Vec2(0, lip), filled.size}, radius, shade, uiVertices);
        }
        AppendRoundedRect(filled, radius, Rgba(color), uiVertices);
      } else {
        AppendImageFill(node.rect, image->fillMethod, image->fillOrigin, image->fillClockwise, image->FillAmount(),
                        Rgba(color), uiVertices);
      }
      // Layout keeps rectangles upright; a transform turned about z turns the image about its pivot.
      const Transform& placed = image->GetTransform();
      if (const float turn = placed.EulerAngles().z; turn > 1e-3f && turn < 360 - 1e-3f) {
        RotateVertices(uiVertices, first, Vec2(placed.Position()), turn);
      }
      AddUi(solidTexture, first);
    } else if (const auto* label = dynamic_cast<const Text*>(graphic)) {
      const int pixels = label->PixelSize(node.unit);
      if (pixels < 1) continue;  // scaled to nothing
      AppendText(label->text, label->font, pixels, node.rect, label->alignment, color, frame);
    }
  }
}

// Reads the back buffer, so it has to run after Render and before the swap, which leaves that
// buffer's content undefined. The rectangle starts at the bottom left of the window, not of the
// picture, so the bars are included. The result takes four bytes per pixel, 2,073,600 for 540 by
// 960.
bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (!ready || width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  FlipRows(rgba, width, height);  // GL's rows start at the bottom; images start at the top
  // The window is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

void Renderer::Shutdown() {
  if (!ready) return;
  text.Shutdown();
  for (GpuMesh& gpu : meshes) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    gpu = GpuMesh{};
  }
  glDeleteVertexArrays(1, &particleVao);
  glDeleteBuffers(1, &particleVbo);
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteTextures(1, &solidTexture);
  glDeleteTextures(1, &shadowTexture);
  glDeleteFramebuffers(1, &shadowFramebuffer);
  glDeleteVertexArrays(1, &skyVao);
  skyVao = 0;
  glDeleteFramebuffers(1, &sceneFramebuffer);
  glDeleteTextures(1, &sceneColor);
  glDeleteRenderbuffers(1, &sceneDepth);
  sceneFramebuffer = sceneColor = sceneDepth = 0;
  sceneTargetWidth = sceneTargetHeight = 0;
  // A renderer started again (a window opened anew) makes its streaming buffers anew.
  particleCapacity = 0;
  uiCapacity = 0;
  for (MeshProgram& program : meshPrograms) program.shader.Destroy();
  skyShader.Destroy();
  shadowShader.Destroy();
  particleShader.Destroy();
  uiShader.Destroy();
  sceneImageShader.Destroy();
  ready = false;
}

}  // namespace dash
