#include "game/minigames/SwingGameManager.h"

namespace dash {

REGISTER_COMPONENT(SwingGameManager) { type.Field("RespawnPoint", &SwingGameManager::RespawnPoint); }

}  // namespace dash
