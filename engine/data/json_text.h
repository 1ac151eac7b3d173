// Parsing the JSON of a data file (level data, animation files, replays): comments allowed,
// nesting bounded, and every failure a located message instead of an exception. Later stages
// walk the parsed values recursively, so the depth bound is what keeps them off the stack's end.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dash {

// Deepest nesting of objects and lists a data file may have (ours use fewer than 12).
inline constexpr int kMaxJsonDepth = 64;

// Parses `text`; on failure returns false with "FILE: line L, column C: reason" in `error`. A key
// given twice in one object is refused too ("... objects[0]: the key "name" is given twice in one
// object (first at line 2, column 4)"): the parser alone would keep the last without a word.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace dash
