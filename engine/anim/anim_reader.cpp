/*
 * Reads typed values out of JSON objects and records a message with its place when a value is
 * unfit. The getters share one path: Find looks the key up, an At adds the key to the place, the
 * value is checked and converted, and Fail records what went wrong. An absent key returns false
 * with no error, so a caller that requires the value must report its absence itself.
 */
#include "engine/anim/anim_reader.h"

#include "engine/data/field_codec.h"

namespace dash::anim {

// A value that is not an object passes without a message, so the caller has to check for that kind
// first. Each unknown key gets its own error.
void DataReader::CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || it.key() == k;
    if (found) continue;
    std::string list;
    for (std::string_view k : known) {
      if (!list.empty()) list += ", ";
      list += k;
    }
    At at(*this, std::string_view(it.key()));
    Fail("unknown key (expected one of: " + list + ")");
  }
}

// The pointer refers into `object` and is good while that JSON lives unchanged. A key whose value
// is null still counts as present, so the getters go on to check its kind.
const nlohmann::json* DataReader::Find(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool DataReader::Number(const nlohmann::json& object, std::string_view key, float& out) {
  const nlohmann::json* v = Find(object, key);
  if (!v) return false;
  At at(*this, key);
  if (const std::string error = NumberToFloat(*v, out); !error.empty()) {
    Fail(error);
    return false;
  }
  return true;
}

bool DataReader::Integer(const nlohmann::json& object, std::string_view key, int& out) {
  const nlohmann::json* v = Find(object, key);
  if (!v) return false;
  At at(*this, key);
  // A number written as 3.0 is parsed as floating point and refused here, while 3 passes on to
  // NumberToInt, which can still report an error.
  if (!v->is_number_integer()) {
    Fail("expected an integer, got " + JsonKindName(*v));
    return false;
  }
  if (const std::string error = NumberToInt(*v, out); !error.empty()) {
    Fail(error);
    return false;
  }
  return true;
}

bool DataReader::Bool(const nlohmann::json& object, std::string_view key, bool& out) {
  const nlohmann::json* v = Find(object, key);
  if (!v) return false;
  At at(*this, key);
  if (!v->is_boolean()) {
    Fail("expected true or false, got " + JsonKindName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool DataReader::String(const nlohmann::json& object, std::string_view key, std::string& out) {
  const nlohmann::json* v = Find(object, key);
  if (!v) return false;
  At at(*this, key);
  if (!v->is_string()) {
    Fail("expected a string, got " + JsonKindName(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool DataReader::Floats(const nlohmann::json& object, std::string_view key, float* out, int count) {
  const nlohmann::json* v = Find(object, key);
  if (!v) return false;
  At at(*this, key);
  if (!v->is_array() || v->size() != static_cast<size_t>(count)) {
    Fail("expected a list of " + std::to_string(count) + " numbers, got " + JsonKindName(*v));
    return false;
  }
  // Items go straight into `out`, which needs room for `count` floats. If the third is bad, the
  // first two are already overwritten, so use `out` only after a true result.
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& item = (*v)[static_cast<size_t>(i)];
    if (const std::string error = NumberToFloat(item, out[i]); !error.empty()) {
      At inner(*this, static_cast<size_t>(i));
      Fail(error);
      return false;
    }
  }
  return true;
}

}  // namespace dash::anim
