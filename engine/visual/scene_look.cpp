/*
 * Hands the sky colour to the main camera once, on Start, so a later change of the field is not
 * passed on here; without a main camera nothing happens.
 */
#include "engine/visual/scene_look.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace dash {

void SceneLook::Start() {
  if (Camera* camera = Camera::Main(GetEngine())) camera->background = sky;
}

REGISTER_COMPONENT(SceneLook) {
  type.Field("sky", &SceneLook::sky)
      .Field("sunTint", &SceneLook::sunTint)
      .Field("skyLightTint", &SceneLook::skyLightTint)
      .Field("groundLightTint", &SceneLook::groundLightTint)
      .Field("fogStart", &SceneLook::fogStart)
      .Field("fogEnd", &SceneLook::fogEnd);
}

}  // namespace dash
