// Reports level start, completion and failure to the game-analytics service as progression events.
// One instance lives for the whole run; copies placed in later scenes remove themselves.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/services/game_analytics_client.h"

namespace dash {

class ProgressAnalyticsController : public Component {
 public:
  static Ref<ProgressAnalyticsController> Instance;

  void Awake() override;
  void OnLevelStart();
  void OnLevelComplete();
  void OnLevelFail();

  // "Level" + n at the start, "Level1" + n at completion and failure, n = LoadedLevel + 1.
  static std::string StartName();
  static std::string EndName();

 private:
  void Send(ProgressionStatus status, const std::string& name);
};

}  // namespace dash
