// Finds a font file for a family name through fontconfig. The game's default is League Spartan
// Bold (Debian's fonts-league-spartan, a free display face that reads well large and small),
// with DejaVu Sans Bold as the fallback when it is not installed. fontconfig always offers its
// best match, so a family that is not installed falls back to another installed font rather
// than to nothing.
#pragma once

#include <string>
#include <string_view>

namespace dash {

// A fontconfig pattern: families in order of preference, then the weight.
inline constexpr std::string_view kDefaultFontFamily = "League Spartan,DejaVu Sans:bold";

// The path of the best font file for `family` (empty: the default family), or empty when
// fontconfig knows no font at all.
std::string FindFontFile(std::string_view family);

}  // namespace dash
