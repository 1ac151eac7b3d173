/*
 * Registers the support component with its single integer field, supportNumber.
 */
#include "game/minigames/barSupport.h"

#include "engine/data/registry.h"

namespace dash {

REGISTER_COMPONENT(barSupport) { type.Field("supportNumber", &barSupport::supportNumber); }

}  // namespace dash
