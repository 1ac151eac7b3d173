/*
 * Tracks a reader's position as a stack of keys and turns it, with the file name, into bounded
 * error lines that are gathered rather than thrown.
 */
#include "engine/data/data_place.h"

#include "engine/core/quoted.h"

namespace dash {

void DataPlace::Push(std::string_view key) { path.push_back(Bounded(key)); }

void DataPlace::FailAt(const std::string& where, const std::string& message) {
  errors.push_back(Bounded(where + ": " + message, kMaxErrorLength));
}

std::string DataPlace::Where() const {
  std::string place;
  for (const std::string& part : path) {
    // Keys are joined by dots, indexes are not: "objects", "[2]", "speed" become objects[2].speed.
    if (!part.empty() && part[0] != '[' && !place.empty()) place += '.';
    place += part;
  }
  if (place.empty()) return fileName;
  return fileName.empty() ? place : fileName + ": " + place;
}

std::string DataPlace::ErrorText(size_t limit) const {
  std::string text;
  const size_t shown = std::min(errors.size(), limit);
  for (size_t i = 0; i < shown; ++i) text += (i ? "\n" : "") + errors[i];
  if (errors.size() > shown) text += "\n(" + std::to_string(errors.size() - shown) + " more errors)";
  return text;
}

}  // namespace dash
