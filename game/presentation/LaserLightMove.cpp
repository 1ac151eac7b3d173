/*
 * Picks a colour index at Start and hands it to a routine that waits, colours the body's material
 * and then starts an endless sweep. The colouring is optional and the sweep is not, so the tween
 * stands outside the check.
 */
#include "game/presentation/LaserLightMove.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/tween/tweens.h"
#include "engine/visual/mesh_renderer.h"

namespace dash {

namespace {
constexpr float kColourDelay = 1;     // seconds after the first frame
constexpr float kSweepSeconds = 2;    // each way
constexpr float kEmissionBoost = 3;   // the body glows this many times its colour
}  // namespace

void LaserLightMove::Start() {
  const int count = static_cast<int>(lightColors.size());
  if (count == 0) Log::Error("LaserLightMove on " + GetGameObject().Name() + ": no light colours; it sweeps uncoloured");
  StartRoutine(setLightsAndStartRotate(GetEngine().GetRandom().Range(0, count)));
}

Routine LaserLightMove::setLightsAndStartRotate(int delay) {
  co_await WaitSeconds{kColourDelay};
  MeshRenderer* body = lightRenderer.Get();
  // The range check also covers an empty colour list, for which no index is valid, and a list that
  // shrank during the wait.
  if (body && delay >= 0 && delay < static_cast<int>(lightColors.size())) {
    const Color colour = lightColors[static_cast<size_t>(delay)];
    Material& material = body->GetMaterial();
    material.SetColor("_EmissionColor", colour);
    material.SetColor("_BaseColor", colour);
    // The final emission: a colour of (0.2, 0.5, 1) glows as (0.6, 1.5, 3), with alpha tripled as
    // well.
    material.SetColor("_EmissionColor", Color{colour.r * kEmissionBoost, colour.g * kEmissionBoost,
                                              colour.b * kEmissionBoost, colour.a * kEmissionBoost});
  }
  // The target is the identity rotation, with w given first.
  Tweens::Rotate(GetTransform(), Quat(1, 0, 0, 0), kSweepSeconds).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

REGISTER_COMPONENT(LaserLightMove) {
  type.Field("lightRenderer", &LaserLightMove::lightRenderer).Field("lightColors", &LaserLightMove::lightColors);
}

}  // namespace dash
