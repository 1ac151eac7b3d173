// Registration of the interface tests' probe (one definition for the whole test program).
#include "tests/ui/ui_world.h"

namespace dash::test {
REGISTER_COMPONENT(UiProbe) { type.Operation("Note", &UiProbe::Note).Operation("Take", &UiProbe::Take); }
}  // namespace dash::test
