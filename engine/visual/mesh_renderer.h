// What the renderer draws for an object: a built-in mesh with a material of named colours
// ("_BaseColor", "_EmissionColor", ...). Headless runs keep the data and draw nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

// A material: named colour properties. Each renderer owns its own instance.
struct Material {
  std::vector<std::pair<std::string, Color>> colors;
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
};

class MeshRenderer : public Component {
 public:
  // "cube", "sphere", "capsule", "cylinder", "plane" or "quad"; the renderer scales it by the transform.
  std::string mesh = "cube";
  Color color;  // the material's "_BaseColor" at load
  Color emission{0, 0, 0, 1};  // the material's "_EmissionColor" at load
  bool castShadows = true;
  // Draw the back faces too: for a closed mesh the camera goes inside. Planes and quads, which
  // have no inside, and see-through objects (their far side shows through) always show both.
  bool twoSided = false;

  void Awake() override;
  Material& GetMaterial() { return material; }
  const Material& GetMaterial() const { return material; }

 private:
  Material material;
};

}  // namespace dash
