/*
 * Steers the runner from drags while the script is enabled. Enabling reports what is missing and
 * turns the bars' drag check on; each frame with the button held then swaps the instruction panel
 * for the drag bars and turns a large enough movement into a drift; disabling turns the check off
 * and hides both panels.
 */
#include "game/minigames/SwipeMiniGameScript.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/minigames/DragBar.h"
#include "game/player/CharacterMovement.h"

namespace dash {

namespace {

DragBar* BarsOf(const Ref<GameObject>& panel) { return panel ? panel->GetComponent<DragBar>() : nullptr; }

}  // namespace

void SwipeMiniGameScript::OnEnable() {
  // What the level data left out is said once per pipe; the steering goes on without it.
  auto missing = [this](const char* what) {
    Log::Error("SwipeMiniGameScript on " + GetGameObject().Name() + ": " + what + " is missing; steering goes on without it");
  };
  if (!miniGameUI) missing("miniGameUI");
  if (!dragBarPanel) missing("dragBarPanel");
  if (dragBarPanel && !BarsOf(dragBarPanel)) missing("the DragBar of dragBarPanel");
  if (!GetComponent<CharacterMovement>()) missing("the runner's CharacterMovement");
  if (DragBar* bars = BarsOf(dragBarPanel)) bars->checkDrag = true;
}

void SwipeMiniGameScript::OnDisable() {
  if (miniGameUI) miniGameUI->SetActive(false);
  if (DragBar* bars = BarsOf(dragBarPanel)) bars->checkDrag = false;
  if (dragBarPanel) dragBarPanel->SetActive(false);
}

void SwipeMiniGameScript::Update() {
  const Input* input = GetEngine().GetModule<Input>();
  // With no press the frame changes nothing, so this script leaves the last drift as it was.
  if (!input || !input->GetMouseButton(0)) return;
  if (miniGameUI) miniGameUI->SetActive(false);
  if (dragBarPanel) dragBarPanel->SetActive(true);

  const float h = input->GetAxis("Mouse X");
  CharacterMovement* runner = GetComponent<CharacterMovement>();
  DragBar* bars = BarsOf(dragBarPanel);
  // The comparison is strict: 0.6 gives +0.8 and -0.6 gives -0.8, while 0.5 exactly or a still
  // finger sends nothing.
  if (h > kDragAxisThreshold) {
    if (runner) runner->SetShearValue(kSteeredDrift);
    if (bars) bars->RightDrag();
  } else if (h < -kDragAxisThreshold) {
    if (runner) runner->SetShearValue(-kSteeredDrift);
    if (bars) bars->leftDrag();
  }
}

REGISTER_COMPONENT(SwipeMiniGameScript) {
  type.Field("miniGameUI", &SwipeMiniGameScript::miniGameUI)
      .Field("dragBarPanel", &SwipeMiniGameScript::dragBarPanel);
}

}  // namespace dash
