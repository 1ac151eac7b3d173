/*
 * Two independent steps on RGBA pixels in memory: turning the row order over in place and encoding
 * the rows to disk. The writer takes rows as they come, so bottom-up pixels must be flipped before
 * it is called.
 */
#include "engine/render/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dash {

void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const size_t row = static_cast<size_t>(width) * 4;
  if (rgba.size() != row * static_cast<size_t>(height)) return;
  for (int y = 0; y < height / 2; ++y) {
    auto a = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
    auto b = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
    // Stopping at half the height swaps each pair once; with 5 rows, 0 and 4 then 1 and 3 trade
    // places and row 2 stays.
    std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
  }
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "screenshot " + path + ": the image has no pixels";
    return false;
  }
  // Cleared so a code left by an earlier call is not reported as the reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "screenshot " + path + ": cannot write the file" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace dash
