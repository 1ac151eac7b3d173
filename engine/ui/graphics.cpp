// Registration and small behaviour of the graphics: Graphic, Image, Text.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dash {

// Channels multiply, so a white tint changes nothing. The group alpha enters only the alpha
// channel: a fading group turns transparent without darkening. For example, colour alpha 0.8, tint
// alpha 0.5 and group alpha 0.5 give 0.2.
Color Graphic::DisplayColor() const {
  return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

// Only the vertical scale counts, and its sign is dropped so that mirrored text keeps a positive
// size. Font size 40 with unit.y 0.5 and scale 1.5 gives 30 pixels. The result is rounded to the
// nearest pixel and can be 0 when the scale is near zero, so callers must cope with an empty size.
int Text::PixelSize(Vec2 unit) const {
  const float scale = std::abs(GetTransform().LocalScale().y);
  return static_cast<int>(std::lround(static_cast<float>(fontSize) * unit.y * scale));
}

REGISTER_COMPONENT(Graphic) { type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

REGISTER_ENUM(FillMethod, "FillMethod",
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});

// The fillAmount field is private and reached through FillAmountField, which bypasses the clamp;
// Awake then limits it to 0 to 1, while the SetFillAmount operation clamps by itself.
REGISTER_COMPONENT(Image) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", Image::FillAmountField())
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("cornerRadius", &Image::cornerRadius)
      .Operation("SetFillAmount", &Image::SetFillAmount);
}

REGISTER_ENUM(TextAlignment, "TextAlignment",
              {{"UpperLeft", TextAlignment::UpperLeft},
               {"UpperCenter", TextAlignment::UpperCenter},
               {"UpperRight", TextAlignment::UpperRight},
               {"MiddleLeft", TextAlignment::MiddleLeft},
               {"MiddleCenter", TextAlignment::MiddleCenter},
               {"MiddleRight", TextAlignment::MiddleRight},
               {"LowerLeft", TextAlignment::LowerLeft},
               {"LowerCenter", TextAlignment::LowerCenter},
               {"LowerRight", TextAlignment::LowerRight}});

REGISTER_COMPONENT(Text) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize, {1, 1000})
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Operation("SetText", &Text::SetText);
}

}  // namespace dash
