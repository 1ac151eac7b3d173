// Layers and layer masks. Every scene object sits on one layer, 0 to 31 (GameObject::Layer); a
// mask is a set of layers as bits. Ray casts take a mask; by default they see every layer but 2,
// the layer of objects that ask to be ignored by ray casts.
//
// Level data writes a mask as a number (the bits) or as a list of layer numbers: [3, 6, 7, 8].
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/data/field_codec.h"

namespace dash {

struct LayerMask {
  static constexpr int kIgnoreRaycastLayer = 2;

  uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  static constexpr LayerMask Nothing() { return {0}; }
  static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) {
      if (layer >= 0 && layer < 32) mask.value |= 1u << layer;
    }
    return mask;
  }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
  constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldCodec<LayerMask> {
  static std::string Kind() { return "layer mask"; }
  static void Read(LayerMask& out, const nlohmann::json& v, ReadContext& c);
  static void Copy(LayerMask& out, const LayerMask& in, const CopyContext&) { out = in; }
};

}  // namespace dash
