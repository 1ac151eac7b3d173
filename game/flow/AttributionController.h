// Reports level start, completion and failure to the attribution service. One instance lives for
// the whole run; copies placed in later scenes remove themselves.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/tracked.h"

namespace dash {

class AttributionController : public Component {
 public:
  static Ref<AttributionController> Instance;

  void Awake() override;
  void OnLevelStart();
  void OnLevelComplete();
  void OnLevelFail();

 private:
  void Track(std::string_view identifier);
};

}  // namespace dash
