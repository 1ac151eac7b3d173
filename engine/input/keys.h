// Keyboard keys by name, as game code and input scripts write them: "a" to "z", "0" to "9",
// "space", "escape", "return", "tab", "backspace", "left", "right", "up", "down", "left shift",
// "f1" to "f12", ... A key is a small code (an index into one fixed table), so that state lookups
// by name cost a short search and no allocation.
#pragma once

#include <string_view>

namespace dash {

// The code of a key name (case-insensitive; "enter" is another name of "return"), or -1.
int KeyCodeFromName(std::string_view name);
// The canonical name of a key code, or "" for a code out of range.
std::string_view KeyName(int code);
// Number of key codes: codes run from 0 to KeyCount() - 1.
int KeyCount();

}  // namespace dash
