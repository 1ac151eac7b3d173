// Interned names: every distinct string gets a small number once, so that tags and object names
// compare as numbers. The table only grows (by the distinct names a run ever uses: the level
// data's, a few hundred).
#pragma once

#include <cstdint>
#include <string_view>

namespace dash::interned_name {

// The number of `text`, adding it when it is new. Never 0.
uint32_t Of(std::string_view text);
// The number of `text` if it was ever interned, else 0 (which no name has).
uint32_t Find(std::string_view text);

}  // namespace dash::interned_name
