// The OpenGL 3.3 renderer: the 3D scene from the main camera (built-in meshes with a directional
// light, hemisphere ambient, a shadow map and distance fog towards the camera's background colour),
// the particles of every active particle system as camera-facing quads, and the interface on top
// (images with their fills, text through the text cache) in the interface's draw order; over a
// paused game, the pause notice.
//
// Surface: Init (needs a current GL context), Render, ReadPixels, Shutdown (before the context
// goes). A steady frame allocates nothing: object lists, vertex arrays and GPU buffers keep their
// storage and only grow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl_shader.h"
#include "engine/render/meshes.h"
#include "engine/render/text_cache.h"
#include "engine/render/ui_geometry.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace dash {

class Camera;
class Engine;
class MeshRenderer;
class ParticleSystem;
class SceneLook;
class UiSystem;

class Renderer {
 public:
  static constexpr int kShadowMapSize = 1024;     // texels
  static constexpr float kShadowExtent = 36;      // metres covered by the shadow map, side
  static constexpr float kShadowFocusAhead = 10;  // metres in front of the camera, the map's centre

  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  bool Init(std::string& error);
  // Draws a whole frame into the back buffer of a `viewport` pixels large.
  void Render(Engine& engine, Vec2 viewport);
  // Draws the frame into `viewport` (pixels from the bottom-left) of a back buffer of `target`
  // pixels; the rest of the buffer becomes dark bars.
  void Render(Engine& engine, const Rect& viewport, Vec2 target);
  // The back buffer as RGBA rows from the top (PNG order).
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  void Shutdown();

  // The 3D scene's resolution as a fraction of the viewport's (0.25 to 1; scene_resolution.h
  // chooses it). Below 1 the scene is drawn into a smaller target and stretched to the viewport;
  // the interface is always drawn at full size.
  void SetSceneScale(float scale);
  float SceneScale() const { return sceneScale; }
  // Filtered taps of the shadow lookup: 4 at full size, 1 below (the stretched picture softens
  // the shadow's edge as much).
  int ShadowTaps() const { return sceneScale < 1 ? 1 : 4; }
  // What the latest frame drew.
  const DrawCounters& LastFrame() const { return counters; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct ParticleVertex {
    Vec3 position;
    Vec4 color;
  };
  struct UiBatch {
    unsigned texture = 0;
    int first = 0;
    int count = 0;
  };
  struct MeshUniforms {
    int model = -1, normal = -1, viewProj = -1, color = -1, emission = -1, lightDir = -1, lightColor = -1,
        sky = -1, ground = -1, camera = -1, fogColor = -1, fogRange = -1, shadowMatrix = -1, shadowMap = -1,
        scale = -1, edge = -1;
  };
  struct MeshProgram {
    GlShader shader;
    MeshUniforms uniforms;
  };

  void CollectRenderers(Engine& engine);
  bool ResolveMesh(const MeshRenderer& renderer, MeshKind& kind);
  void DrawShadowMap(const Mat4& lightViewProj);
  // The colour the sky has at the horizon, which distant things fade to.
  static Vec3 Horizon(const Camera& camera);
  // Where the haze begins and where it hides everything (metres): the level's look, or our own.
  Vec2 FogRange(const Camera& camera) const;
  void DrawSky(const Camera& camera, const Mat4& viewProj);
  void DrawScene(const Camera& camera, const Mat4& viewProj, const Mat4& lightViewProj);
  void DrawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj);
  void DrawInterface(Engine& engine, Vec2 viewport);
  // The offscreen target of a scene drawn smaller than the viewport; false when it cannot be made.
  bool SceneTarget(int width, int height);
  // Back faces are culled for one draw, or not: `frontClockwise` when the front faces appear
  // clockwise (see meshes.h: the light's view, or an object mirrored by its scale).
  void Faces(bool cull, bool frontClockwise);
  // Whether a renderer shows both sides of its mesh.
  static bool TwoSided(const MeshRenderer& renderer, MeshKind kind, float alpha);
  void Drew(int64_t triangles) {
    ++counters.drawCalls;
    counters.triangles += triangles;
  }
  // The interface's elements in draw order, into the vertex list.
  void AppendNodes(UiSystem& ui, int64_t frame);
  // A text block of `pixels` high letters in `rect`, with its outline and shadow.
  void AppendText(std::string_view line, std::string_view font, int pixels, const Rect& rect, TextAlignment alignment,
                  const Color& color, int64_t frame);
  // Over a paused game: the picture dimmed and "PAUSED — tap to go on" on a card in the middle.
  void AppendPauseNotice(Vec2 screen, int64_t frame);
  void AddUi(unsigned texture, size_t firstVertex);
  static void Upload(unsigned buffer, size_t& capacity, const void* data, size_t bytes);

  bool ready = false;
  std::array<MeshProgram, 2> meshPrograms;  // four shadow taps, one tap
  GlShader skyShader, shadowShader, particleShader, uiShader, sceneImageShader;
  int skyInverseViewProj = -1, skyCamera = -1, skyHorizon = -1, skyZenith = -1, skyCells = -1;
  int shadowModel = -1, shadowViewProj = -1;
  int particleViewProj = -1, particleFogColor = -1, particleFogRange = -1, particleCamera = -1;
  int uiProjection = -1, uiTexture = -1, uiOutline = -1, uiOutlineSum = -1;
  int sceneImageTexture = -1;
  std::array<GpuMesh, static_cast<size_t>(MeshKind::Count)> meshes{};
  unsigned shadowFramebuffer = 0, shadowTexture = 0;
  unsigned skyVao = 0, particleVao = 0, particleVbo = 0, uiVao = 0, uiVbo = 0, solidTexture = 0;
  size_t particleCapacity = 0, uiCapacity = 0;  // bytes in the GPU buffers
  unsigned sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0;
  int sceneTargetWidth = 0, sceneTargetHeight = 0;
  bool sceneTargetFailed = false;  // reported once; the scene is then drawn at full size
  float sceneScale = 1;
  bool culling = false, frontClockwise = false;  // the GL state Faces set
  DrawCounters counters;
  TextCache text;

  const SceneLook* look = nullptr;  // the scene's look, found each frame; null: the renderer's own
  std::vector<MeshRenderer*> renderers;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<ParticleVertex> particleVertices;
  std::vector<UiVertex> uiVertices;
  std::vector<UiBatch> uiBatches;
  std::vector<std::string> reportedMeshes;  // unknown mesh names already logged
};

}  // namespace dash
