/*
 * Turns JSON values into numbers, vectors, colours, enums and registered records, and copies
 * records field by field. The number conversions return an error text, which their callers pass to
 * the context with the place in the file; readers report and return rather than throw, so one load
 * can gather many errors. Enums and records are looked up in the Registry at run time, and a
 * record hands each field back to that field's own codec.
 */
#include "engine/data/field_codec.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/quoted.h"

#include "engine/data/registry.h"

namespace dash {

std::string JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + value.dump();
    case nlohmann::json::value_t::string:
      // The replace handler turns invalid UTF-8 into a substitute character; the default one would
      // throw while the error is being written.
      return "the string " + Bounded(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

std::string NumberToFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return "expected a number, got " + JsonKindName(v);
  const double d = v.get<double>();
  // Tested before the cast: 1e39 fits a double but is beyond FLT_MAX, and converting it would be
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "the number " + v.dump() + " is out of range";
  out = static_cast<float>(d);
  return {};
}

std::string NumberToInt(const nlohmann::json& v, int& out) {
  // Unsigned comes first because is_number_integer is true for it too, and reading
  // 18446744073709551615 as int64_t would give -1 and pass the range check.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return "integer " + v.dump() + " is out of range";
    out = static_cast<int>(v.get<uint64_t>());
    return {};
  }
  if (v.is_number_integer()) {
    const auto wide = v.get<int64_t>();
    if (wide < INT_MIN || wide > INT_MAX) return "integer " + v.dump() + " is out of range";
    out = static_cast<int>(wide);
    return {};
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Whole floats are taken, so 3.0 reads as 3, while 2.5 falls through to the message below. The
    // bounds also keep the cast defined.
    if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) {
      out = static_cast<int>(d);
      return {};
    }
  }
  return "expected an integer, got " + JsonKindName(v);
}

void FieldCodec<int>::Read(int& out, const nlohmann::json& v, ReadContext& c) {
  if (const std::string error = NumberToInt(v, out); !error.empty()) c.Fail(error);
}

void FailRange(ReadContext& context, const FieldRange& range, double value) {
  std::ostringstream text;
  text << "the value " << value << " is outside the range " << range.min << " to " << range.max;
  context.Fail(text.str());
}

// Writes as it goes: for [1, "x", 3] the first float is stored before item 1 is reported.
void ReadFloats(float* out, int count, const nlohmann::json& v, ReadContext& c) {
  if (!v.is_array() || static_cast<int>(v.size()) != count) {
    return c.Fail("expected a list of " + std::to_string(count) + " numbers, got " + JsonKindName(v));
  }
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& item = v[static_cast<size_t>(i)];
    if (!item.is_number()) {
      return c.Fail("expected a list of " + std::to_string(count) + " numbers; item " + std::to_string(i) +
                    " is " + JsonKindName(item));
    }
    if (const std::string error = NumberToFloat(item, out[i]); !error.empty()) {
      return c.Fail("item " + std::to_string(i) + ": " + error);
    }
  }
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& v, ReadContext& c) {
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int used = 0;
    // %n gives the number of characters read, so "#12345g" stops at 6 and is refused. "#ff8000"
    // gives 255, 128, 0 and the preset alpha 255, that is about (1, 0.5, 0, 1).
    const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7) ||
                    (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9);
    if (!ok) return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonKindName(v));
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // A three-item list leaves alpha at 1.
    float rgba[4] = {1, 1, 1, 1};
    ReadFloats(rgba, static_cast<int>(v.size()), v, c);
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return;
  }
  c.Fail("expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), got " + JsonKindName(v));
}

std::string EnumKind(std::type_index type) {
  const EnumInfo* info = Registry::FindEnum(type);
  return info ? info->name : "enumeration";
}

void ReadEnum(std::type_index type, int& out, const nlohmann::json& v, ReadContext& c) {
  const EnumInfo* info = Registry::FindEnum(type);
  if (v.is_number_integer()) {
    // A number must name one of the values: the game switches on them.
    int number = 0;
    // NumberToInt must run first, as the lambda copies the number it stores. For an enum that is
    // not registered, an integer within int range is enough.
    const bool known = NumberToInt(v, number).empty() &&
                       (!info || std::any_of(info->values.begin(), info->values.end(),
                                             [number](const auto& value) { return value.second == number; }));
    if (!known) return c.Fail("the number " + v.dump() + " names no " + EnumKind(type) + " value");
    out = number;
    return;
  }
  if (v.is_string() && info) {
    if (const int* value = info->Find(v.get<std::string>())) {
      out = *value;
      return;
    }
    std::string names;
    for (const auto& [n, value] : info->values) names += (names.empty() ? "" : ", ") + n;
    return c.Fail("unknown " + info->name + " value " + Bounded(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + " (one of: " + names + ")");
  }
  c.Fail("expected a " + EnumKind(type) + " name or number, got " + JsonKindName(v));
}

std::string RegisteredNameOf(std::type_index type, const char* fallback) {
  const TypeInfo* info = Registry::Find(type);
  return info ? info->name : fallback;
}

void ReadRecord(std::type_index type, void* out, const nlohmann::json& v, ReadContext& c) {
  const TypeInfo* info = Registry::Find(type);
  if (!info) return c.Fail("this record type is not registered");
  if (!v.is_object()) return c.Fail("expected an object of " + info->name + " fields, got " + JsonKindName(v));
  // A key missing from the JSON leaves its field as it was, and an unknown key is reported without
  // stopping the rest.
  for (auto it = v.begin(); it != v.end(); ++it) {
    c.Push(it.key());
    if (const FieldInfo* field = info->FindField(it.key())) {
      field->read(out, it.value(), c);
    } else {
      c.Fail(info->name + " has no field \"" + it.key() + "\"");
    }
    c.Pop();
  }
}

void CopyRecord(std::type_index type, void* out, const void* in, const CopyContext& c) {
  const TypeInfo* info = Registry::Find(type);
  if (!info) return;
  // Climbs from the type to its bases, so that inherited fields are copied too.
  for (const TypeInfo* t = info; t; t = t->Base()) {
    // The field's copy function takes a non-const context, while Map, the operation the codecs
    // need, is const.
    for (const FieldInfo& field : t->fields) field.copy(out, in, const_cast<CopyContext&>(c));
  }
}

}  // namespace dash
