// A button: a click (press and release over the same button, while interactable) runs onClick.
#pragma once

#include "engine/data/callback_list.h"
#include "engine/ui/selectable.h"

namespace dash {

class Button : public Selectable {
 public:
  CallbackList onClick;

  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace dash
