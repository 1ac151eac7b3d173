// Screenshots: the back buffer's rows turned the right way up and written as a PNG (stb).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dash {

// Reverses the order of the `height` rows of `width` RGBA pixels (GL reads bottom-up; PNG is
// top-down). A buffer of the wrong size is left alone.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
// Writes RGBA rows, top first, as a PNG; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace dash
