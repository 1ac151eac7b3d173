// Text from outside quoted in a message, cut to a bounded length: an error that quotes a value
// must never grow with the value (a megabyte string in a level file, a long script word).
#pragma once

#include <string>
#include <string_view>

namespace dash {

inline constexpr size_t kQuotedLimit = 80;

// "text", or "first 80 characters…" (N characters) when longer.
inline std::string Quoted(std::string_view text, size_t limit = kQuotedLimit) {
  if (text.size() <= limit) return "\"" + std::string(text) + "\"";
  // Never cut inside a UTF-8 sequence.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

// Cuts an already formatted text (a dumped value) the same way, without quotes.
inline std::string Bounded(std::string_view text, size_t limit = kQuotedLimit) {
  if (text.size() <= limit) return std::string(text);
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace dash
