// An on/off switch of the interface: shows one set of objects while on and another while off,
// keeps its state under the settings key "vibration", and vibrates for a failure while on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dash {

enum class ToggleStatus { On = 0, Off = 1 };
enum class ToggleType { Music = 0, SFX = 1, Vibration = 2 };

struct ToggleHolder {
  ToggleStatus status = ToggleStatus::On;
  std::vector<Ref<GameObject>> objects;
};

class ToggleSwitch : public Component {
 public:
  ToggleType type = ToggleType::Music;
  std::vector<ToggleHolder> togglesHolder;
  ToggleStatus status = ToggleStatus::On;
  std::vector<int64_t> longs;

  void Awake() override;
  void Toggle();
  void SetOn(bool isNotNotification);
  void SetOff(bool isNotNotification);
  void SetToggle(bool toggle);
  ToggleType GetToggleType() const { return type; }
  ToggleHolder* GetCorrectToggle(ToggleStatus s);
  void VibrateForFail();

 private:
  void SetHolderActive(ToggleStatus s, bool active);
};

}  // namespace dash
