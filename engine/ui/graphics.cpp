// Registration and small behaviour of the graphics: Graphic, Image, Text.
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dash {

Color Graphic::DisplayColor() const {
  return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

REGISTER_COMPONENT(Graphic) { type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

REGISTER_ENUM(FillMethod, "FillMethod",
              {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial}});

REGISTER_COMPONENT(Image) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", Image::FillAmountField())
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Operation("SetFillAmount", &Image::SetFillAmount);
}

REGISTER_ENUM(TextAlignment, "TextAlignment",
              {{"upperLeft", TextAlignment::UpperLeft},
               {"upperCenter", TextAlignment::UpperCenter},
               {"upperRight", TextAlignment::UpperRight},
               {"middleLeft", TextAlignment::MiddleLeft},
               {"middleCenter", TextAlignment::MiddleCenter},
               {"middleRight", TextAlignment::MiddleRight},
               {"lowerLeft", TextAlignment::LowerLeft},
               {"lowerCenter", TextAlignment::LowerCenter},
               {"lowerRight", TextAlignment::LowerRight}});

REGISTER_COMPONENT(Text) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Operation("SetText", &Text::SetText);
}

}  // namespace dash
