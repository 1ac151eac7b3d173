/*
 * Asks fontconfig for the best match to a family pattern and returns its file path, loading and
 * releasing a configuration on each call.
 */
#include "engine/render/font_finder.h"

#include <fontconfig/fontconfig.h>

namespace dash {

std::string FindFontFile(std::string_view family) {
  const std::string name(family.empty() ? kDefaultFontFamily : family);
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string path;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()))) {
    // fontconfig expects both substitutions before a match.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      // The string belongs to the match, so it is copied before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return path;
}

}  // namespace dash
