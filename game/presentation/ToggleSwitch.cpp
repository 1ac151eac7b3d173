/*
 * Turns a stored number into a visible on/off state and keeps the two in step. Awake reads the
 * setting and goes through SetToggle; both it and Toggle end in SetOn or SetOff, which set the
 * status, swap the holders' objects and call Save. Save writes the setting and then passes the
 * state to the audio module for the two sound types. VibrateForFail uses the pattern that Awake
 * fetched, so Awake has to run first.
 */
#include "game/presentation/ToggleSwitch.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/services/settings.h"
#include "engine/services/vibration.h"
#include "game/flow/Globals.h"

namespace dash {

void ToggleSwitch::Awake() {
  if (Vibration* vibration = GetEngine().GetModule<Vibration>()) vibration->Initialize();
  longs = Globals::FailVibrationPattern();
  Settings* settings = GetEngine().GetModule<Settings>();
  const char* key = KeyOf(type);
  if (settings && settings->HasKey(key)) {
    // Any stored number but 0 counts as on, and SetToggle then writes it back as 1: a stored 5
    // becomes 1.
    const int v = settings->GetInt(key, 1);
    status = v == 0 ? ToggleStatus::Off : ToggleStatus::On;
    SetToggle(v != 0);
  } else {
    if (settings) settings->SetInt(key, 1);
    status = ToggleStatus::On;
    SetToggle(true);
  }
}

const char* ToggleSwitch::KeyOf(ToggleType type) {
  switch (type) {
    case ToggleType::Music: return Audio::kMusicKey;
    case ToggleType::SFX: return Audio::kEffectsKey;
    case ToggleType::Vibration: break;
  }
  // Vibration leaves the switch by its break and lands here, so the function returns a key for any
  // value.
  return "vibration";
}

void ToggleSwitch::Save(bool on) {
  if (Settings* settings = GetEngine().GetModule<Settings>()) settings->SetInt(KeyOf(type), on ? 1 : 0);
  Audio* audio = GetEngine().GetModule<Audio>();
  // The setting is stored before this check, so it is kept even without an audio module.
  if (!audio) return;
  if (type == ToggleType::Music) audio->SetMusicOn(on);
  if (type == ToggleType::SFX) audio->SetEffectsOn(on);
}

void ToggleSwitch::SetToggle(bool toggle) {
  if (toggle) {
    SetOn(false);
  } else {
    SetOff(false);
  }
}

void ToggleSwitch::Toggle() {
  if (status == ToggleStatus::Off) {
    SetOn(false);
  } else {
    SetOff(false);
  }
}

ToggleHolder* ToggleSwitch::GetCorrectToggle(ToggleStatus s) {
  // The first holder with the state wins; a second one with the same status is never reached.
  for (ToggleHolder& holder : togglesHolder) {
    if (holder.status == s) return &holder;
  }
  return nullptr;
}

void ToggleSwitch::SetHolderActive(ToggleStatus s, bool active) {
  // A switch without a holder for one of its states still switches and saves.
  if (ToggleHolder* holder = GetCorrectToggle(s)) {
    for (const Ref<GameObject>& object : holder->objects) {
      if (object) object->SetActive(active);
    }
  }
}

// The argument is ignored: the switch updates its objects and saves whichever value a caller
// passes.
void ToggleSwitch::SetOn(bool) {
  status = ToggleStatus::On;
  SetHolderActive(ToggleStatus::Off, false);
  SetHolderActive(ToggleStatus::On, true);
  Save(true);
}

void ToggleSwitch::SetOff(bool) {
  status = ToggleStatus::Off;
  SetHolderActive(ToggleStatus::Off, true);
  SetHolderActive(ToggleStatus::On, false);
  Save(false);
}

void ToggleSwitch::VibrateForFail() {
  // A sound switch answers for the vibration switch's stored state, not its own.
  bool on = status == ToggleStatus::On;
  if (type != ToggleType::Vibration) {
    // The vibration state is read from the store, so no pointer to that switch is needed. Without
    // a settings module or a stored key the answer is on.
    const Settings* settings = GetEngine().GetModule<Settings>();
    on = !settings || settings->GetInt(KeyOf(ToggleType::Vibration), 1) != 0;
  }
  if (!on) return;
  Log::Info("vibrate");
  if (Vibration* vibration = GetEngine().GetModule<Vibration>()) vibration->Vibrate(longs, -1);
}

REGISTER_ENUM(ToggleStatus, "ToggleStatus", {{"On", ToggleStatus::On}, {"Off", ToggleStatus::Off}});
REGISTER_ENUM(ToggleType, "ToggleType",
              {{"Music", ToggleType::Music}, {"SFX", ToggleType::SFX}, {"Vibration", ToggleType::Vibration}});

REGISTER_RECORD(ToggleHolder) { type.Field("status", &ToggleHolder::status).Field("objects", &ToggleHolder::objects); }

REGISTER_COMPONENT(ToggleSwitch) {
  type.Field("type", &ToggleSwitch::type)
      .Field("togglesHolder", &ToggleSwitch::togglesHolder)
      .Field("status", &ToggleSwitch::status)
      .Operation("Toggle", &ToggleSwitch::Toggle)
      .Operation("SetOn", &ToggleSwitch::SetOn)
      .Operation("SetOff", &ToggleSwitch::SetOff)
      .Operation("SetToggle", &ToggleSwitch::SetToggle)
      .Operation("GetToggleType", &ToggleSwitch::GetToggleType)
      .Operation("VibrateForFail", &ToggleSwitch::VibrateForFail);
}

}  // namespace dash
