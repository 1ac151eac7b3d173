#include "engine/data/json_text.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/quoted.h"

namespace dash {
namespace {

struct Place {
  size_t line = 1, column = 1;
};

Place PlaceOf(std::string_view text, size_t offset) {
  Place place;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

std::string Located(const std::string& file, std::string_view text, size_t offset, const std::string& reason) {
  const Place p = PlaceOf(text, offset);
  return file + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " + reason;
}

// The offset of the first bracket that opens nesting level `limit` + 1, or npos. Strings and
// comments are skipped as the parser skips them; anything malformed is left to the parser.
size_t TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) return std::string_view::npos;
      i = end + 1;
    } else if (ch == '[' || ch == '{') {
      if (++depth > limit) return i;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The end of the string literal that opens at `start` (one past its closing quote).
size_t StringEnd(std::string_view text, size_t start) {
  size_t i = start + 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\') ++i;
  }
  return i + 1;
}

// The first key given twice in one object of `text`, which has parsed already: its offset and
// the message. The parser itself keeps the last of two equal keys without a word, so a field
// set twice in a level file would silently lose its first value.
std::optional<std::pair<size_t, std::string>> DuplicateKey(std::string_view text) {
  struct Open {
    bool isObject;
    size_t index = 0;          // lists: the item being read
    std::string key;           // objects: the member being read
    bool expectingKey = true;  // objects: the next string is a key
    std::unordered_map<std::string, size_t> keys;  // objects: key -> offset of its first use
  };
  std::vector<Open> open;
  // "objects[2].components[0]": the members and items that enclose the innermost object.
  auto place = [&open] {
    std::string path;
    for (size_t i = 0; i + 1 < open.size(); ++i) {
      path += open[i].isObject ? (path.empty() ? "" : ".") + Bounded(open[i].key) : "[" + std::to_string(open[i].index) + "]";
    }
    return path;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else if (ch == '{' || ch == '[') {
      open.push_back(Open{ch == '{'});
    } else if ((ch == '}' || ch == ']') && !open.empty()) {
      open.pop_back();
    } else if (ch == ',' && !open.empty()) {
      if (open.back().isObject) {
        open.back().expectingKey = true;
      } else {
        ++open.back().index;
      }
    } else if (ch == '"') {
      const size_t end = StringEnd(text, i);
      if (!open.empty() && open.back().isObject && open.back().expectingKey) {
        const std::string_view literal = text.substr(i, end - i);
        std::string key(literal.substr(1, literal.size() - 2));
        if (key.find('\\') != std::string::npos) key = nlohmann::json::parse(literal).get<std::string>();
        Open& object = open.back();
        const auto [first, isNew] = object.keys.emplace(key, i);
        if (!isNew) {
          const Place p = PlaceOf(text, first->second);
          const std::string where = place();
          return std::pair{i, (where.empty() ? std::string() : where + ": ") + "the key " + Quoted(key) +
                                  " is given twice in one object (first at line " + std::to_string(p.line) +
                                  ", column " + std::to_string(p.column) + ")"};
        }
        object.key = std::move(key);
        object.expectingKey = false;
      }
      i = end - 1;
    }
  }
  return std::nullopt;
}

// The parser's own words without its "[json.exception...] parse error at line L, column C: " prefix.
std::string Reason(const char* what) {
  std::string_view text = what;
  if (text.rfind("[json.exception.", 0) == 0) {
    if (const size_t end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  if (text.rfind("parse error", 0) == 0) {
    if (const size_t colon = text.find(": "); colon != std::string_view::npos) text.remove_prefix(colon + 2);
  }
  return Bounded(text, 200);
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error) {
  if (const size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos) {
    error = Located(file, text, at, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return false;
  }
  try {
    out = nlohmann::json::parse(text, nullptr, true, true);
    if (const auto duplicate = DuplicateKey(text)) {
      error = Located(file, text, duplicate->first, duplicate->second);
      out = nullptr;
      return false;
    }
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // `byte` is one past the character that stopped the parser.
    error = Located(file, text, e.byte > 0 ? e.byte - 1 : 0, Reason(e.what()));
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond the range of a double: the parser names the literal but not its place.
    std::string reason = Reason(e.what());
    size_t at = std::string_view::npos;
    if (const size_t open = reason.find('\''); open != std::string::npos) {
      const size_t close = reason.find('\'', open + 1);
      if (close != std::string::npos && close > open + 1) at = text.find(reason.substr(open + 1, close - open - 1));
    }
    error = at == std::string_view::npos ? file + ": " + reason : Located(file, text, at, reason);
  } catch (const nlohmann::json::exception& e) {
    error = file + ": " + Reason(e.what());
  }
  return false;
}

}  // namespace dash
