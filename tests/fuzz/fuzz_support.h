// What the fuzz targets share: a private folder for the files they write, made once per process,
// and a quiet log (a fuzz run would otherwise print every error of every input).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace dash::fuzz {

inline const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/dash-fuzz-XXXXXX";
    const char* made = ::mkdtemp(name);
    if (!made) std::abort();
    Log::SetEcho(false);
    return std::string(made);
  }();
  return folder;
}

inline void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace dash::fuzz
