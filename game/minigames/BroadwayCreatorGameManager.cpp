/*
 * Runs each board as a timed tapping contest. OnBroadwayInteracted slows both animators and, a
 * second later, shows the controls and starts two routines that watch the same bar:
 * EarlyCompletionCheck polls it at each frame end, while DeadlineTimer judges it once and also
 * starts the vignette. The verdict goes to TaskCompleted or TaskFailed, and the remaining routines
 * are stopped so that they cannot judge the board again. Hiding the controls and turning the board
 * back must outlast that stop, so they run on the scheduler and not as routines.
 */
#include "game/minigames/BroadwayCreatorGameManager.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/minigames/FastTappingUI.h"

namespace dash {

namespace {

// The vignette's colours are written on the 0–255 scale into the engine's 0–1 colour, so its red is
// saturated and the fade toward alpha 255 reaches full opacity long before it ends.
constexpr Color kVignetteClear{255, 0, 0, 0};
constexpr Color kVignetteFull{255, 0, 0, 255};
constexpr float kVignetteRate = 0.003f;  // fraction of the remaining distance, per second

constexpr float kSlowSpeed = 0.5f;
constexpr float kTapPhaseDelay = 1;     // seconds from reaching a board to the tap control
constexpr float kControlsLinger = 1;    // seconds the controls stay after a win
constexpr float kBoardTurnBack = 2;     // seconds the board turns back after a loss
constexpr float kBoardTurnRate = 5;     // per second

Color LerpColor(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

void SetSpeeds(Animator* runner, Animator* creator, float speed) {
  if (runner) runner->SetFloat("miniGameSpeed", speed);
  if (creator) creator->SetFloat("speed", speed);
}

}  // namespace

// A missing bar reads as empty, so the early check cannot pass and the deadline ends in a loss.
float BroadwayCreatorGameManager::Fill() const {
  const Image* bar = FastTapProgressBar.Get();
  return bar ? bar->FillAmount() : 0;
}

void BroadwayCreatorGameManager::SetVignette(const Color& color) {
  if (Image* vignette = RedVignetteImage.Get()) vignette->color = color;
}

void BroadwayCreatorGameManager::Initialize(bool showUI) {
  for (const Ref<GameObject>& trigger : AllTriggers) {
    if (GameObject* volume = trigger.Get()) volume->SetActive(true);
  }
  if (Animator* creator = BroadwayCreatorAnimator.Get()) creator->Play("broadwayCreator", 0);
  if (Animator* runner = PlayerAnimator.Get()) runner->Play(AnimatorTriggerName, 0);
  MiniGameBase::Initialize(showUI);
}

void BroadwayCreatorGameManager::OnBroadwayInteracted(GameObject* newBoard) {
  CurrentBoard = newBoard;
  SetSpeeds(PlayerAnimator.Get(), BroadwayCreatorAnimator.Get(), kSlowSpeed);
  GetEngine().GetScheduler().DelayedCall(
      kTapPhaseDelay,
      [this] {
        // A previous win left the control disabled, and its OnTap ignores taps until it is enabled
        // again. Showing it also resets its own bar to 0.3, so where FastTapProgressBar is that
        // same bar, the 1 left by the win does not count for this board.
        if (FastTappingUI* controls = FastTapControlsUI.Get()) {
          controls->SetEnabled(true);
          controls->GetGameObject().SetActive(true);
        } else {
          Log::Error("BroadwayCreatorGameManager on " + GetGameObject().Name() + ": FastTapControlsUI is not set");
        }
        StartRoutine(EarlyCompletionCheck());
        StartRoutine(DeadlineTimer());
      },
      {.guard = this});
}

Routine BroadwayCreatorGameManager::EarlyCompletionCheck() {
  while (true) {
    co_await EndOfFrame{};
    // A fill of 0.92 does not end the task here but still wins at the deadline, where 0.9 is
    // enough.
    if (Fill() > kEarlyWinFill) {
      TaskCompleted();
      co_return;
    }
  }
}

Routine BroadwayCreatorGameManager::DeadlineTimer() {
  SetVignette(kVignetteClear);
  StartRoutine(VignetteFade());
  co_await WaitSeconds{deadlineTime};
  if (Fill() < kDeadlineFill) {
    TaskFailed();
  } else {
    TaskCompleted();
  }
  // After a loss the early check and the fade are still running; without this stop, a later fill
  // above 0.95 would add a win to the defeat.
  StopAllRoutines();
}

// Only alpha moves, since both colours have the same red. It gains about 255 * 0.003 = 0.77 in the
// first second and so passes 1, full opacity, after roughly 1.3 s.
Routine BroadwayCreatorGameManager::VignetteFade() {
  while (true) {
    co_await EndOfFrame{};
    Image* vignette = RedVignetteImage.Get();
    if (!vignette) co_return;
    vignette->color = LerpColor(vignette->color, kVignetteFull, GetEngine().GetTime().Delta() * kVignetteRate);
    if (vignette->color == kVignetteFull) co_return;
  }
}

void BroadwayCreatorGameManager::TaskCompleted() {
  // When the early check wins, DeadlineTimer is still waiting and would give a second verdict on
  // this board.
  StopAllRoutines();
  PlaySound(GetEngine(), "board_win");
  SetVignette(kVignetteClear);
  SetSpeeds(PlayerAnimator.Get(), BroadwayCreatorAnimator.Get(), 1);
  if (GameManager* manager = GetEngine().FindObjectOfType<GameManager>()) manager->ShowPerfectPanel();
  if (FastTappingUI* controls = FastTapControlsUI.Get()) {
    controls->SetEnabled(false);
    // Taps are already off while the panel lingers. It is held by reference because it may be
    // destroyed before the second is over.
    Ref<GameObject> panel = &controls->GetGameObject();
    GetEngine().GetScheduler().DelayedCall(
        kControlsLinger,
        [panel] {
          if (GameObject* object = panel.Get()) object->SetActive(false);
        },
        {.guard = this});
  }
  if (Image* bar = FastTapProgressBar.Get()) bar->SetFillAmount(1);
}

void BroadwayCreatorGameManager::TaskFailed() {
  PlaySound(GetEngine(), "board_defeat");
  if (Animator* creator = BroadwayCreatorAnimator.Get()) {
    creator->SetFloat("speed", 0);
    creator->SetEnabled(false);
  }
  // Copied so that the turn stays with this board even if CurrentBoard changes meanwhile.
  Ref<GameObject> board = CurrentBoard;
  Engine& engine = GetEngine();
  engine.GetScheduler().ContinuousCall(
      kBoardTurnBack,
      [&engine, board] {
        GameObject* object = board.Get();
        if (!object) return;
        Transform& t = object->GetTransform();
        // Each step covers 5 * frame time of the remaining angle: a 0.02 s frame takes a tenth of
        // it. A frame longer than 0.2 s is clamped to the whole remainder, so the board cannot
        // swing past zero.
        t.SetEulerAngles(Lerp(t.EulerAngles(), Vec3(0), Clamp01(engine.GetTime().Delta() * kBoardTurnRate)));
      },
      {.guard = this});
  if (FastTappingUI* controls = FastTapControlsUI.Get()) controls->SetEnabled(false);
  if (GameManager* manager = GetEngine().FindObjectOfType<GameManager>()) {
    manager->DefeatedGameOver();
  } else {
    Log::Error("BroadwayCreatorGameManager on " + GetGameObject().Name() + ": no GameManager in the scene for the defeat");
  }
}

REGISTER_COMPONENT(BroadwayCreatorGameManager) {
  type.Base<MiniGameBase>()
      .Field("PlayerAnimator", &BroadwayCreatorGameManager::PlayerAnimator)
      .Field("AllTriggers", &BroadwayCreatorGameManager::AllTriggers)
      .Field("FastTapControlsUI", &BroadwayCreatorGameManager::FastTapControlsUI)
      .Field("BroadwayCreatorAnimator", &BroadwayCreatorGameManager::BroadwayCreatorAnimator)
      .Field("FastTapProgressBar", &BroadwayCreatorGameManager::FastTapProgressBar)
      .Field("RedVignetteImage", &BroadwayCreatorGameManager::RedVignetteImage)
      .Field("deadlineTime", &BroadwayCreatorGameManager::deadlineTime)
      .Field("CurrentBoard", &BroadwayCreatorGameManager::CurrentBoard)
      .Operation("OnBroadwayInteracted", &BroadwayCreatorGameManager::OnBroadwayInteracted);
}

}  // namespace dash
