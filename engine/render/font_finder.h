// Finds a font file for a family name through fontconfig ("DejaVu Sans" is the game's default).
// fontconfig always offers its best match, so a family that is not installed falls back to
// another installed font rather than to nothing.
#pragma once

#include <string>
#include <string_view>

namespace dash {

inline constexpr std::string_view kDefaultFontFamily = "DejaVu Sans";

// The path of the best font file for `family` (empty: the default family), or empty when
// fontconfig knows no font at all.
std::string FindFontFile(std::string_view family);

}  // namespace dash
