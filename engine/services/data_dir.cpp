/*
 * Picks the data folder from the first usable of three sources, in a fixed order.
 */
#include "engine/services/data_dir.h"

#include <cstdlib>

namespace dash {

std::string ResolveDataDir(const std::string& option, const char* xdgDataHome, const char* home) {
  if (!option.empty()) return option;
  // "/data" gives "/data/dashcourse"; "data" or an empty value falls through to home.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/dashcourse";
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/dashcourse";
  return {};
}

std::string ResolveDataDir(const std::string& option) {
  return ResolveDataDir(option, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace dash
