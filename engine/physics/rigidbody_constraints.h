// Per-axis freezes of a rigid body, as combinable flags (world axes). Level data writes one name,
// a list of names, or the number: "FreezeRotation", ["FreezePositionX", "FreezeRotation"], 112.
#pragma once

#include "engine/data/field_codec.h"

namespace dash {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

template <>
struct FieldCodec<RigidbodyConstraints> {
  static std::string Kind() { return "RigidbodyConstraints"; }
  static void Read(RigidbodyConstraints& out, const nlohmann::json& v, ReadContext& c);
  static void Copy(RigidbodyConstraints& out, const RigidbodyConstraints& in, const CopyContext&) { out = in; }
};

}  // namespace dash
