// A button: a click (press and release over the same button, while interactable) runs onClick.
// Every button clicks by itself: the effect `clickSound` (the sound library's "click" unless the
// level data names another, or "" for a button whose clicks call a sound of their own).
#pragma once

#include <string>

#include "engine/data/callback_list.h"
#include "engine/ui/selectable.h"

namespace dash {

class Button : public Selectable {
 public:
  CallbackList onClick;
  std::string clickSound = "click";

  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace dash
