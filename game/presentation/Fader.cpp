/*
 * Runs the fade as a routine that works on a local copy of the image's colour and writes it back
 * at each step. When alpha reaches 0 the routine either destroys the object or resets it and
 * starts a successor.
 */
#include "game/presentation/Fader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace dash {

void Fader::Start() { StartRoutine(FadeAway()); }

void Fader::OnDisable() { StopAllRoutines(); }

Routine Fader::FadeAway() {
  Image* image = GetComponent<Image>();
  if (!image) {
    Log::Error("Fader on " + GetGameObject().Name() + " has no image to fade");
    co_return;
  }
  Color col = image->color;
  while (col.a > 0) {
    // One step serves both changes: speed 0.5 and a 0.02 s frame take 0.01 off alpha and add 0.01
    // to each scale axis.
    const float step = speed * GetEngine().GetTime().Delta();
    col.a -= step;
    image->color = col;
    Transform& transform = GetTransform();
    transform.SetLocalScale(transform.LocalScale() + Vec3(1, 1, 1) * step);
    co_await WaitSeconds{GetEngine().GetTime().Delta()};
  }
  if (willDestroy) {
    GetEngine().Destroy(GetGameObject());
    co_return;
  }
  // Scale and colour are reset before the restart because the new routine takes its starting alpha
  // from the image.
  GetTransform().SetLocalScale(Vec3(0, 0, 0));
  image->color = Color{1, 1, 1, 1};
  StartRoutine(FadeAway());
}

REGISTER_COMPONENT(Fader) {
  type.Field("speed", &Fader::speed).Field("willDestroy", &Fader::willDestroy);
}

}  // namespace dash
