// Strict number parsing for text from outside (command line, input scripts): the whole text must
// be the number, finite and in range; anything else is refused rather than half-read.
#pragma once

#include <cstdint>
#include <string_view>

namespace dash {

bool ParseNumber(std::string_view text, double& out);
bool ParseInteger(std::string_view text, int64_t& out);

}  // namespace dash
