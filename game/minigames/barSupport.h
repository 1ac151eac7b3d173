// A marker on each support of the salmon ladder: its number in the ladder. Nothing reads it.
#pragma once

#include "engine/core/component.h"

namespace dash {

class barSupport : public Component {
 public:
  int supportNumber = 0;
};

}  // namespace dash
