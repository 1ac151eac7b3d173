// Easing curves for tweens: each maps the normalised time t in [0, 1] to progress, with
// Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 for every curve (Back overshoots in between).
// The default easing of a tween is OutQuad (fast start, gentle arrival), as in common tween
// libraries; shakes default to Linear so that their vibrations are spread evenly over time.
#pragma once

#include <string_view>

namespace dash {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at normalised time t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);
// "OutQuad" and so on; "Unknown" for a value outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace dash
