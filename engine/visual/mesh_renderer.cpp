/*
 * Keeps a material's colours in a list searched by name, and fills in the two standard ones from
 * the component's fields on Awake.
 */
#include "engine/visual/mesh_renderer.h"

#include "engine/data/registry.h"

namespace dash {

// An unknown name gives a default colour, which the caller can't tell from a stored one.
Color Material::GetColor(std::string_view name) const {
  for (const auto& [n, c] : colors) {
    if (n == name) return c;
  }
  return Color{};
}

void Material::SetColor(std::string_view name, const Color& value) {
  for (auto& [n, c] : colors) {
    if (n == name) {
      c = value;
      return;
    }
  }
  colors.emplace_back(std::string(name), value);
}

// Copied once: later changes to the fields don't reach the material.
void MeshRenderer::Awake() {
  material.SetColor("_BaseColor", color);
  material.SetColor("_EmissionColor", emission);
}

REGISTER_COMPONENT(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("emission", &MeshRenderer::emission)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("twoSided", &MeshRenderer::twoSided);
}

}  // namespace dash
