// An image: a coloured rectangle, optionally a sprite (a texture name the renderer resolves), with
// a fill amount that the image keeps within 0–1 and a fill method (horizontal and vertical from an
// origin edge, radial from an origin side, clockwise or not).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace dash {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
 public:
  std::string sprite;  // texture name; empty draws a plain rectangle
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Rounded corners, in reference pixels (0: square). Drawn for whole images and linear fills.
  float cornerRadius = 0;

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = Clamp01(value); }

  void Awake() override { SetFillAmount(fillAmount); }  // level data may have written any number

  static float Image::*FillAmountField() { return &Image::fillAmount; }

 private:
  float fillAmount = 1;
};

}  // namespace dash
