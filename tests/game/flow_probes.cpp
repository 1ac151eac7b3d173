// Registration of the flow tests' probe components, so that callback lists can call them.
#include "engine/data/registry.h"
#include "tests/game/flow_world.h"

namespace dash::test {

REGISTER_COMPONENT(CallProbe) { type.Operation("Hit", &CallProbe::Hit); }

}  // namespace dash::test
