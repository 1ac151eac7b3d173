/*
 * Translates between key names and small integer codes, where a code is the name's position in one
 * constant table. Lookup by name is a linear search that ignores case, and lookup by code is a
 * checked index.
 */
#include "engine/input/keys.h"

#include <array>
#include <cctype>

namespace dash {
namespace {

// Recordings store these positions as numbers ("a" is 0, "space" is 36), so inserting or
// reordering names changes which keys an existing recording presses; add new ones at the end.
// Raise the array size with them: too small does not compile, too large leaves empty names.
constexpr std::array<std::string_view, 80> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "return", "tab", "backspace", "delete", "insert", "home", "end", "page up",
    "page down", "left", "right", "up", "down", "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt", "right alt", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

int KeyCodeFromName(std::string_view name) {
  // Aliases are swapped before the search, so they share the code of the table's name and KeyName
  // never returns them.
  if (SameIgnoringCase(name, "enter")) name = "return";
  if (SameIgnoringCase(name, "esc")) name = "escape";
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::string_view KeyName(int code) {
  // The range is tested while the code is still signed; -1 turned into size_t would be a huge
  // index.
  return code >= 0 && code < KeyCount() ? kNames[static_cast<size_t>(code)] : std::string_view();
}

int KeyCount() { return static_cast<int>(kNames.size()); }

}  // namespace dash
