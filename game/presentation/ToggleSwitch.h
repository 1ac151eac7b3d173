// An on/off switch of the interface: shows one set of objects while on and another while off,
// keeps its state in the settings store under its type's own key ("vibration", "music", "sfx"),
// switches the sound it is for, and vibrates for a failure while vibration is on.
//
// Each type has its own key so that turning the music off leaves the vibration alone (as designed,
// every switch read and wrote "vibration", whatever its type). A settings file from before, with
// only "vibration", still loads: the music and effects switches find no key and start on.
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

  // The settings key of a switch type.
  static const char* KeyOf(ToggleType type);

 private:
  void SetHolderActive(ToggleStatus s, bool active);
  // Stores the state under the type's key and hands it to the sound it switches.
  void Save(bool on);
};

}  // namespace dash
