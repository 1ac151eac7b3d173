// Where a reader of a data file is ("levels/x.json: objects[2].components[0].speed") and the
// errors it has found there. Level data and animation files report their errors through it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dash {

class DataPlace {
 public:
  static constexpr size_t kMaxErrorLength = 400;

  DataPlace() = default;
  explicit DataPlace(std::string file) : fileName(std::move(file)) {}

  void SetFile(std::string file) { fileName = std::move(file); }
  const std::string& File() const { return fileName; }

  // Keys come from the file: a huge one is cut (quoted.h) so that no message grows with it.
  void Push(std::string_view key);
  void Push(size_t index) { path.push_back("[" + std::to_string(index) + "]"); }
  void Pop() { path.pop_back(); }
  // Swaps in another place (reading a prefab inside a scene), returning the one that was current.
  std::vector<std::string> SwapPath(std::vector<std::string> other) {
    std::swap(path, other);
    return other;
  }
  // "file: place" of the current place.
  std::string Where() const;

  // Each message is cut to kMaxErrorLength characters, whatever values it quotes.
  void Fail(const std::string& message) { FailAt(Where(), message); }
  // An error whose place was recorded earlier.
  void FailAt(const std::string& where, const std::string& message);
  // Takes over the errors of another file's reader.
  void Take(const DataPlace& other) { errors.insert(errors.end(), other.errors.begin(), other.errors.end()); }
  bool Failed() const { return !errors.empty(); }
  const std::vector<std::string>& Errors() const { return errors; }
  // All errors, one a line, at most `limit` of them and a count of the rest.
  std::string ErrorText(size_t limit = 20) const;

 private:
  std::string fileName;
  std::vector<std::string> path;
  std::vector<std::string> errors;
};

// Pushes a key or index for the lifetime of a scope.
class At {
 public:
  template <class K>
  At(DataPlace& place, K key) : place(place) {
    place.Push(key);
  }
  ~At() { place.Pop(); }
  At(const At&) = delete;
  At& operator=(const At&) = delete;

 private:
  DataPlace& place;
};

}  // namespace dash
