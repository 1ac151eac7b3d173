/*
 * Assigns numbers to strings through one table shared by the process, created on first use; Of
 * adds unknown text, Find only looks it up.
 */
#include "engine/core/interned_name.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dash::interned_name {

namespace {

struct Table {
  // Keys view strings owned by `texts`, which never move.
  std::unordered_map<std::string_view, uint32_t> ids;
  // Held by pointer because growing the vector would move the strings themselves, and short ones
  // keep their characters inside the object.
  std::vector<std::unique_ptr<std::string>> texts;
};

Table& Names() {
  static Table table;
  return table;
}

}  // namespace

uint32_t Of(std::string_view text) {
  Table& t = Names();
  if (auto it = t.ids.find(text); it != t.ids.end()) return it->second;
  t.texts.push_back(std::make_unique<std::string>(text));
  // Taken after the push, so the first name gets 1 and 0 stays free.
  const auto id = static_cast<uint32_t>(t.texts.size());
  t.ids.emplace(*t.texts.back(), id);
  return id;
}

uint32_t Find(std::string_view text) {
  const Table& t = Names();
  auto it = t.ids.find(text);
  return it == t.ids.end() ? 0 : it->second;
}

}  // namespace dash::interned_name
