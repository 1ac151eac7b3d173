/*
 * Turns the object about z by the same step on each Update, whatever the frame time.
 */
#include "game/presentation/RotatePoe.h"

#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace dash {

void RotatePoe::Update() { GetTransform().Rotate({0, 0, 1}); }

REGISTER_COMPONENT(RotatePoe) {}

}  // namespace dash
