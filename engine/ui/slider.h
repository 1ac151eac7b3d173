// A slider: a value between minValue and maxValue (kept inside them, rounded when wholeNumbers),
// set from the pointer's position along the slider's rectangle (its handle area) on the press and
// on every move while held. Callback lists:
//   onValueChanged  each change of the value; float calls without an argument receive the value
//   onDrag          every frame the pointer moves while dragging the slider
//   onEndDrag       the drag ends (the finger lifts after moving)
//   onRelease       the pointer lifts after a press on the slider
#pragma once

#include "engine/data/callback_list.h"
#include "engine/ui/selectable.h"

namespace dash {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  CallbackList onValueChanged;
  CallbackList onDrag;
  CallbackList onEndDrag;
  CallbackList onRelease;

  float Value() const { return value; }
  // Clamps (and rounds); runs onValueChanged when the value changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue) { value = Clamp(newValue); }
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void Awake() override { value = Clamp(value); }
  void OnDisable() override {
    Selectable::OnDisable();
    dragging = false;
  }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  bool UseDragThreshold() const override { return false; }

  static float Slider::*ValueField() { return &Slider::value; }

 private:
  float Clamp(float v) const;
  void FollowPointer(Vec2 position);

  float value = 0;
  bool dragging = false;  // a drag that began with a press on this slider
};

}  // namespace dash
