// The windowed program (renderer, real input). Only the dashcourse executable links it.
#pragma once

#include "app/options.h"

namespace dash {

int RunWindowed(const ProgramOptions& options);

}  // namespace dash
