// Registration of the engine's own types that level data calls into: the scene object
// ("GameObject.SetActive") and the component base ("SetEnabled" on any component).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

REGISTER_COMPONENT(GameObject) { type.Operation("SetActive", &GameObject::SetActive); }

REGISTER_COMPONENT(Component) { type.Operation("SetEnabled", &Component::SetEnabled); }

}  // namespace dash
