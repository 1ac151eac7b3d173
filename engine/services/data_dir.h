// Where the game keeps its files (settings, analytics outbox): --data-dir, else
// $XDG_DATA_HOME/dashcourse, else ~/.local/share/dashcourse. An empty result means there is no
// usable place, and the services keep their state in memory.
#pragma once

#include <string>

namespace dash {

// `option` is the --data-dir value (may be empty); `xdgDataHome` and `home` are the environment
// values (may be null). A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
std::string ResolveDataDir(const std::string& option, const char* xdgDataHome, const char* home);
// The same, from the process environment.
std::string ResolveDataDir(const std::string& option);

}  // namespace dash
