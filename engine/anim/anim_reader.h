// Reading animation data files (controllers and clips): the place inside the file for messages,
// every error collected, and strict checks of keys and kinds. Bad data never throws out of here;
// the caller gets the list of errors and refuses the file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace dash::anim {

class DataReader {
 public:
  explicit DataReader(std::string file) : file(std::move(file)) {}

  void Fail(const std::string& message);
  bool Failed() const { return !errors.empty(); }
  // All errors, one a line: "levels/anim/runner.json: states[2].clip: no clip named \"jog\"".
  std::string Errors() const;

  void Push(std::string_view key);
  void Push(size_t index);
  void Pop() { path.pop_back(); }

  // Reports every key of `object` that is not in `known`.
  void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known);
  // Optional values: `out` keeps its value when the key is absent; a value of the wrong kind is
  // reported. They return whether the key was present and valid.
  bool Number(const nlohmann::json& object, std::string_view key, float& out);
  bool Integer(const nlohmann::json& object, std::string_view key, int& out);
  bool Bool(const nlohmann::json& object, std::string_view key, bool& out);
  bool String(const nlohmann::json& object, std::string_view key, std::string& out);
  bool Floats(const nlohmann::json& object, std::string_view key, float* out, int count);

  const std::string& File() const { return file; }
  // Takes over the errors of another file's reader (a clip file named by a controller).
  void Take(const DataReader& other) { errors.insert(errors.end(), other.errors.begin(), other.errors.end()); }

 private:
  const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);

  std::string file;
  std::vector<std::string> path;
  std::vector<std::string> errors;
};

// Pushes a key or index for the lifetime of a scope.
class At {
 public:
  template <class K>
  At(DataReader& reader, K key) : reader(reader) { reader.Push(key); }
  ~At() { reader.Pop(); }
  At(const At&) = delete;
  At& operator=(const At&) = delete;

 private:
  DataReader& reader;
};

}  // namespace dash::anim
