// Fonts on the web page: there is no fontconfig; the page packs the game's two faces into
// /fonts/ (cmake/web_targets.cmake). A family naming DejaVu gets DejaVu Sans Bold; every other
// family, the default among them, gets League Spartan Bold, or DejaVu Sans Bold without it.
#include "engine/render/font_finder.h"

#include <sys/stat.h>

#include <initializer_list>

namespace dash {
namespace {

constexpr const char* kLeagueSpartan = "/fonts/LeagueSpartan-Bold.otf";
constexpr const char* kDejaVuBold = "/fonts/DejaVuSans-Bold.ttf";

bool Exists(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string FindFontFile(std::string_view family) {
  const bool dejaVu = family.starts_with("DejaVu");
  for (const char* file : dejaVu ? std::initializer_list<const char*>{kDejaVuBold, kLeagueSpartan}
                                 : std::initializer_list<const char*>{kLeagueSpartan, kDejaVuBold}) {
    if (Exists(file)) return file;
  }
  return {};
}

}  // namespace dash
