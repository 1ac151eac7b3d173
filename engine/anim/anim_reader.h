// Reading animation data files (controllers and clips): the place inside the file for messages,
// every error collected, and strict checks of keys and kinds. Bad data never throws out of here;
// the caller gets the list of errors and refuses the file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/data/data_place.h"

namespace dash::anim {

class DataReader : public DataPlace {
 public:
  explicit DataReader(std::string file) : DataPlace(std::move(file)) {}

  // The errors (at most 20 shown), one a line: "levels/anim/runner.json: states[2].clip: no clip named \"jog\"".
  std::string Errors() const { return ErrorText(); }

  // Reports every key of `object` that is not in `known`.
  void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known);
  // Optional values: `out` keeps its value when the key is absent; a value of the wrong kind is
  // reported. They return whether the key was present and valid.
  bool Number(const nlohmann::json& object, std::string_view key, float& out);
  bool Integer(const nlohmann::json& object, std::string_view key, int& out);
  bool Bool(const nlohmann::json& object, std::string_view key, bool& out);
  bool String(const nlohmann::json& object, std::string_view key, std::string& out);
  bool Floats(const nlohmann::json& object, std::string_view key, float* out, int count);

 private:
  const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);
};

using dash::At;

}  // namespace dash::anim
