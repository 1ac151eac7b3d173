/*
 * Measures the straight line from start to finish once, then moves the bar each frame towards the
 * share of it that the player has covered.
 */
#include "game/flow/SetLevelSlider.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace dash {

void SetLevelSlider::Start() {
  // With either point unset, totalDistance keeps the value from the level data.
  if (initialPos && finalPos) totalDistance = glm::distance(initialPos->Position(), finalPos->Position());
}

void SetLevelSlider::Update() {
  if (!playerPos || !finalPos || !progressBar) return;
  // This holds the distance covered: with a total of 100 and the player 30 from the finish it is
  // 70, so the target is 0.7.
  distanceRemaining = totalDistance - glm::distance(playerPos->Position(), finalPos->Position());
  // Coinciding start and finish would divide by zero: the level data places them apart.
  const float target = totalDistance > 0 ? distanceRemaining / totalDistance : 0.0f;
  const float fill = progressBar->FillAmount();
  // A frame of 0.02 s closes 4% of the gap; the clamp stops a long frame from overshooting.
  progressBar->SetFillAmount(Lerp(fill, target, Clamp01(2 * GetEngine().GetTime().Delta())));
}

REGISTER_COMPONENT(SetLevelSlider) {
  type.Field("progressBar", &SetLevelSlider::progressBar)
      .Field("totalDistance", &SetLevelSlider::totalDistance)
      .Field("distanceRemaining", &SetLevelSlider::distanceRemaining)
      .Field("initialPos", &SetLevelSlider::initialPos)
      .Field("playerPos", &SetLevelSlider::playerPos)
      .Field("finalPos", &SetLevelSlider::finalPos);
}

}  // namespace dash
