/*
 * Parses numbers with the C library and writes `out` only on success.
 */
#include "engine/core/parse_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dash {

bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  const std::string copy(text);  // strtod needs a terminated string
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // "12abc" leaves `end` at 'a' and is refused; overflow sets errno. strtod also accepts "inf" and
  // "nan", which isfinite turns away.
  if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseInteger(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  // Out of range values set ERANGE, so the clamped result strtoll returns is not used.
  if (errno != 0 || *end != '\0') return false;
  out = value;
  return true;
}

}  // namespace dash
