// The fast-tapping obstacles: the board task's thresholds, the tap bars' drain, the animated ramp's
// climb speed and its fall check, the physical ramp's arming in the first two scenes, and taps
// through the TAP button at low frame rates.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/flow/GameManager.h"
#include "game/minigames/BroadwayCreatorGameManager.h"
#include "game/minigames/FastTapMiniGame.h"
#include "game/minigames/FastTappingUI.h"
#include "game/minigames/RampClimbGameManager.h"
#include "game/player/CharacterMovement.h"
#include "game/presentation/Fader.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

class FastTap : public TestWorld {
 protected:
  // The echo switch is global to the log, so the destructor turns it back on for the tests that
  // follow.
  FastTap() { Log::SetEcho(false); }
  ~FastTap() override { Log::SetEcho(true); }

  void SetUp() override {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    engine.AddModule(std::make_unique<UiSystem>(engine));
  }

  // The interface every case uses: a canvas with a bar, a feedback parent and an inactive template
  // that fades itself away in a quarter of a second.
  void BuildInterface(Scene& scene) {
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    bar = &scene.CreateObject("Bar", &canvas->GetTransform()).AddComponent<Image>();
    instructions = &scene.CreateObject("Instructions", &canvas->GetTransform());
    feedbackParent = &scene.CreateObject("Feedback", &canvas->GetTransform());
    feedback = &scene.CreateObject("Touch", &canvas->GetTransform());
    // Switched off before the Fader is added, so the template itself never fades; only the copies
    // made for taps do.
    feedback->SetActive(false);
    feedback->AddComponent<Image>();
    feedback->AddComponent<Fader>().speed = 4;
    manager = &scene.CreateObject("UI").AddComponent<GameManager>();
    tryAgain = &scene.CreateObject("TryAgain");
    tryAgain->SetActive(false);
    manager->tryAgainPanelRef = tryAgain;
  }

  // Either kind of tap control: 0.1 drained a second, `perTap` a tap, paused after 0.5 s.
  template <class Control>
  Control& Tune(Control& control, float perTap) {
    // The two control types share these field names, which is all the template needs. With these
    // values 0.4 s of plain drain costs 0.1 * 0.4 = 0.04, the figure the drain test expects.
    control.decreaseDelta = 0.1f;
    control.increaseDelta = perTap;
    control.tapDelayEnd = 0.5f;
    control.progressBar = bar;
    control.touchFeedback = feedback;
    control.touchFeedbackParent = &feedbackParent->GetTransform();
    return control;
  }

  // The board task, with its tap control hidden until a board is reached.
  void BuildBoardTask() {
    Scene& scene = EnterEmpty();
    BuildInterface(scene);
    GameObject& controls = scene.CreateObject("FastTap", &canvas->GetTransform());
    // Hidden before the control is added, so it first comes alive when the task shows it and not
    // during the setup.
    controls.SetActive(false);
    tapUI = &Tune(controls.AddComponent<FastTappingUI>(), 0.05f);
    tapUI->InstructionsHolderUI = instructions;
    vignette = &scene.CreateObject("Vignette", &canvas->GetTransform()).AddComponent<Image>();
    board = &scene.CreateObject("Board");
    board->GetTransform().SetEulerAngles({0, 0, 60});
    GameObject& task = scene.CreateObject("Broadway");
    // Inactive while its fields are filled in, so the task cannot start half wired. Initialize has
    // to come before the board is reported as reached.
    task.SetActive(false);
    broadway = &task.AddComponent<BroadwayCreatorGameManager>();
    broadway->FastTapControlsUI = tapUI;
    broadway->FastTapProgressBar = bar;
    broadway->RedVignetteImage = vignette;
    broadway->miniGame = Globals::miniGame::broadway;
    broadway->Initialize(false);
    broadway->OnBroadwayInteracted(board);
    // The controls appear some time after the board is reached. The waits in the tests count from
    // the end of this method, with the deadline close to 4 s later.
    RunFor(1);
    Step();
    ASSERT_TRUE(controls.ActiveInHierarchy());
  }

  // Holds the board task's bar at `fill` until `seconds` have passed.
  void HoldBar(float fill, float seconds) {
    tapUI->decreaseDelta = 0;
    bar->SetFillAmount(fill);
    RunFor(seconds);
  }
  // The TAP button of the level's tap layout, on the control's panel (or the canvas), calling the
  // control's OnTap.
  void AddTapButton(Component& control, GameObject* panel = nullptr) {
    for (Image* cover : {bar, vignette}) {
      if (cover) cover->raycastTarget = false;  // as in the levels: drawn over the button, never hit
    }
    GameObject& button = engine.CreateObject("TapButton", &(panel ? *panel : control.GetGameObject()).GetTransform());
    auto& rect = button.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = Vec2(0.5f, 0.25f);
    rect.sizeDelta = Vec2(500, 300);
    button.AddComponent<Image>();
    button.AddComponent<Button>().onClick.Add(control, *Registry::FindOperation(control, "OnTap"));
  }
  // A finger tapping the TAP button `perSecond` times a second, each press held 40 ms, for
  // `seconds`, in frames of 1 / `fps` s: each press and lift is queued for the frame it falls in.
  void TapAt(float perSecond, float fps, float seconds) {
    constexpr double kHeld = 0.04;
    const Vec2 at(540, 480);
    const double start = engine.GetTime().unscaledTime, end = start + seconds;
    int next = 0;  // the next tap's number
    bool down = false;
    for (double now = start; now < end - 1e-9;) {
      now += 1 / fps;
      for (;;) {
        const double pressAt = start + next / perSecond;
        const double at_ = down ? pressAt + kHeld : pressAt;
        if (at_ > now + 1e-9 || (!down && pressAt >= end)) break;
        if (down) {
          input->TouchUp(1, at);
          ++next;
        } else {
          input->TouchDown(1, at);
        }
        down = !down;
      }
      Step(1, 1 / fps);
    }
  }
  bool Completed() const { return bar->FillAmount() == 1 && !tapUI->Enabled(); }
  // The touch feedback copies showing now.
  int ShownCopies() const {
    int shown = 0;
    for (const Transform* copy : feedbackParent->GetTransform().Children()) shown += copy->GetGameObject().ActiveSelf();
    return shown;
  }
  bool Failed() const { return tryAgain->ActiveSelf() && !tapUI->Enabled(); }

  Input* input = nullptr;
  GameObject* canvas = nullptr;
  Image* bar = nullptr;
  GameObject* instructions = nullptr;
  GameObject* feedbackParent = nullptr;
  GameObject* feedback = nullptr;
  GameManager* manager = nullptr;
  GameObject* tryAgain = nullptr;
  // Only BuildBoardTask sets this and the three fields below; they stay null in the ramp fixtures,
  // so Completed, Failed and HoldBar must not be called there.
  FastTappingUI* tapUI = nullptr;
  Image* vignette = nullptr;
  GameObject* board = nullptr;
  BroadwayCreatorGameManager* broadway = nullptr;
};

TEST_F(FastTap, BoardTaskAtTheDeadlineNeedsNinetyPercent) {
  struct Case {
    float fill;
    bool completes;
  };
  // The threshold includes 0.9 itself, while 0.89 fails. A fill of 0.95 still waits for the
  // deadline, because the early win needs more than that.
  for (const Case& c : {Case{0.95f, true}, Case{0.9f, true}, Case{0.89f, false}, Case{0.3f, false}}) {
    SCOPED_TRACE(c.fill);
    BuildBoardTask();
    // The checks bracket the deadline: nothing is decided at 3.9 s, and 0.2 s later the outcome is
    // known.
    HoldBar(c.fill, 3.9f);
    EXPECT_FALSE(Completed() || Failed()) << "decided before the deadline";
    RunFor(0.2f);
    EXPECT_EQ(Completed(), c.completes);
    EXPECT_EQ(Failed(), !c.completes);
  }
}

TEST_F(FastTap, BoardTaskAboveNinetyFivePercentCompletesAtOnce) {
  BuildBoardTask();
  HoldBar(0.951f, 2 * kFrame);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(vignette->color.a, 0) << "the vignette is cleared and its fade stopped";
  // Runs past the moment at which the deadline would have struck.
  RunFor(4);
  EXPECT_FALSE(Failed()) << "the deadline timer was stopped with it";
  EXPECT_FALSE(tapUI->GetGameObject().ActiveSelf()) << "the controls leave a second after the win";
  EXPECT_EQ(vignette->color.a, 0);
}

TEST_F(FastTap, BoardTaskFailureTurnsTheBoardBackAndIgnoresTaps) {
  BuildBoardTask();
  // No taps come, so the bar drains from 0.3 and is far below the threshold when the deadline
  // arrives.
  RunFor(2);
  // The fade does not stop at 1, so the alpha may run past full opacity.
  EXPECT_GT(vignette->color.a, 1) << "the vignette is fully opaque within the deadline";
  RunFor(2.1f);
  ASSERT_TRUE(Failed());
  // Read after the failure. A tap that still counted would add 0.05 and show up in the comparison.
  const float fill = bar->FillAmount();
  tapUI->OnTap();
  EXPECT_EQ(bar->FillAmount(), fill);
  RunFor(1.5f);
  EXPECT_NEAR(board->GetTransform().EulerAngles().z, 0, 0.05f);
}

TEST_F(FastTap, BoardBarDrainsAndTriplesAfterThePause) {
  BuildBoardTask();
  // Just shown at 0.3; it drains before the first tap too.
  EXPECT_NEAR(bar->FillAmount(), 0.3f, 0.01f);
  EXPECT_LT(bar->FillAmount(), 0.3f);
  tapUI->OnTap();
  EXPECT_NEAR(bar->FillAmount(), 0.35f, 0.01f);
  EXPECT_FALSE(instructions->ActiveSelf());
  float before = bar->FillAmount();
  RunFor(0.4f);
  EXPECT_NEAR(before - bar->FillAmount(), 0.04f, 0.003f) << "normal drain while taps come";
  // Now 0.6 s have passed since the tap, so the 0.5 s pause is over and the drain has tripled. The
  // bar is near 0.27 and ends the next 0.4 s near 0.15, well above empty, so the bar's lower end
  // cannot cut the measured difference short.
  RunFor(0.2f);
  before = bar->FillAmount();
  RunFor(0.4f);
  EXPECT_NEAR(before - bar->FillAmount(), 0.12f, 0.003f) << "triple drain once the taps paused";
  tapUI->OnTap();
  before = bar->FillAmount();
  RunFor(0.4f);
  EXPECT_NEAR(before - bar->FillAmount(), 0.04f, 0.003f) << "a tap restores the normal drain";
}

// On a slow phone each tap's press and lift fall in one frame: every tap must still count, so that
// the board task's bar fills as fast as at a high frame rate. Eight taps a second win it in time.
TEST_F(FastTap, BoardTaskCanBeWonByTappingAtTenFramesASecond) {
  BuildBoardTask();
  tapUI->decreaseDelta = 0.15f;  // the board task's tuning in the levels
  tapUI->tapDelayEnd = 0.4f;
  AddTapButton(*tapUI);
  TapAt(8, 10, 3.5f);
  EXPECT_TRUE(Completed()) << "the bar stands at " << bar->FillAmount();
  EXPECT_FALSE(Failed());
}

// Every tap through the TAP button counts once, whatever the frame rate: the bar rises by the same
// amount for the same taps (nothing drains here).
TEST_F(FastTap, EveryTapCountsOnceAtAnyFrameRate) {
  struct Case {
    float fps, perSecond;
  };
  for (const Case c : {Case{60, 8}, Case{20, 8}, Case{10, 8}, Case{10, 12}, Case{5, 14}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.perSecond << " taps a second");
    BuildBoardTask();
    tapUI->decreaseDelta = 0;
    tapUI->increaseDelta = 0.01f;
    AddTapButton(*tapUI);
    const float before = bar->FillAmount();
    TapAt(c.perSecond, c.fps, 2);
    const int taps = static_cast<int>(std::lround(2 * c.perSecond));
    EXPECT_NEAR(bar->FillAmount() - before, taps * 0.01f, 1e-4f);
  }
}

TEST_F(FastTap, TouchFeedbackThatRemovedItselfIsNotDestroyedAgain) {
  BuildBoardTask();
  tapUI->OnTap();
  Step();
  EXPECT_EQ(ShownCopies(), 1);
  RunFor(0.3f);  // the copy's Fader has removed it (handed it back, switched off)
  EXPECT_EQ(ShownCopies(), 0);
  RunFor(0.5f);  // the delayed destroy finds nothing left to do
  EXPECT_EQ(ShownCopies(), 0);
  EXPECT_EQ(feedbackParent->GetTransform().ChildCount(), 1) << "kept for the next tap";
}

// A copy that faded out serves the next tap and shows it as a new copy would: the same fade, frame
// by frame, at the new finger position. The second tap comes 0.4 s after the first, so the first
// tap's delayed destroy (at 0.5 s) falls inside the second fade and must leave it alone.
TEST_F(FastTap, AReusedTouchFeedbackCopyFadesAsTheFirstDid) {
  BuildBoardTask();
  struct Look {
    float alpha, scale, x;
    bool operator==(const Look&) const = default;
  };
  const auto tapAndWatch = [&](Vec2 at, float seconds, GameObject*& copy) {
    input->PointerDown(at);  // SpawnFeedback puts the copy where the pointer is
    Step();
    input->PointerUp(at);
    Step();
    tapUI->OnTap();
    copy = &feedbackParent->GetTransform().GetChild(feedbackParent->GetTransform().ChildCount() - 1)->GetGameObject();
    std::vector<Look> looks;
    const double end = engine.GetTime().time + seconds - 1e-6;
    for (bool first = true; first || engine.GetTime().time < end; first = false) {
      looks.push_back({copy->ActiveSelf() ? copy->GetComponent<Image>()->color.a : -1,
                       copy->GetTransform().LocalScale().x, copy->GetTransform().Position().x});
      Step();
    }
    return looks;
  };
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  std::vector<Look> firstLooks = tapAndWatch(Vec2(300, 400), 0.4f, first);
  std::vector<Look> secondLooks = tapAndWatch(Vec2(700, 400), 0.4f, second);
  EXPECT_EQ(second, first) << "the faded copy is reused";
  EXPECT_EQ(feedbackParent->GetTransform().ChildCount(), 1);
  ASSERT_EQ(firstLooks.size(), secondLooks.size());
  EXPECT_EQ(firstLooks.front().alpha, 1.0f);
  EXPECT_EQ(firstLooks.back().alpha, -1.0f) << "gone within the 0.4 s";
  for (size_t i = 0; i < firstLooks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(firstLooks[i].alpha, secondLooks[i].alpha);
    EXPECT_EQ(firstLooks[i].scale, secondLooks[i].scale);
    if (firstLooks[i].alpha >= 0) {
      EXPECT_EQ(firstLooks[i].x, 300);
      EXPECT_EQ(secondLooks[i].x, 700);
    }
  }
}

// Taps in quick succession: every tap shows a copy, and no more copies are made than are fading at
// once (a quarter of a second each, twelve taps a second).
TEST_F(FastTap, ManyTapsInARowReuseAFewCopies) {
  BuildBoardTask();
  tapUI->decreaseDelta = 0;
  tapUI->increaseDelta = 0.01f;
  AddTapButton(*tapUI);
  int newCopies = 0;  // taps that showed a copy of the template as it is, not yet faded
  for (int tap = 0; tap < 36; ++tap) {
    input->TouchDown(1, Vec2(540, 480));
    Step();
    input->TouchUp(1, Vec2(540, 480));
    Step();  // the click
    for (const Transform* copy : feedbackParent->GetTransform().Children()) {
      newCopies += copy->GetGameObject().ActiveSelf() && copy->GetGameObject().GetComponent<Image>()->color.a == 1;
    }
    Step(3);
  }
  EXPECT_EQ(newCopies, 36);
  EXPECT_LE(feedbackParent->GetTransform().ChildCount(), 4);
  RunFor(1);
  EXPECT_EQ(ShownCopies(), 0);
}

// A scene change while copies are fading: they go with the scene, and the new scene's taps show
// copies of their own.
TEST_F(FastTap, TouchFeedbackCopiesOutAtASceneChange) {
  BuildBoardTask();
  for (int tap = 0; tap < 3; ++tap) {
    tapUI->OnTap();
    Step(5);
  }
  ASSERT_EQ(ShownCopies(), 3);
  BuildBoardTask();
  EXPECT_EQ(ShownCopies(), 0);
  tapUI->OnTap();
  Step();
  EXPECT_EQ(ShownCopies(), 1);
  RunFor(0.3f);
  EXPECT_EQ(ShownCopies(), 0);
  tapUI->OnTap();
  Step();
  EXPECT_EQ(ShownCopies(), 1);
  EXPECT_EQ(feedbackParent->GetTransform().ChildCount(), 1);
}

TEST_F(FastTap, RampClimbSpeedBands) {
  struct Case {
    float fill, speed;
  };
  // Up to 0.5 the speed is a fixed 0.7, up to 0.8 it equals the fill, and above that it is 1. Just
  // past the half it therefore drops, from 0.7 to 0.51.
  for (const Case& c : {Case{0, 0.7f}, Case{0.5f, 0.7f}, Case{0.51f, 0.51f}, Case{0.8f, 0.8f}, Case{0.81f, 1}}) {
    EXPECT_FLOAT_EQ(RampClimbGameManager::ClimbSpeed(c.fill), c.speed) << c.fill;
  }
}

class RampFall : public FastTap {
 protected:
  void BuildRamp() {
    Scene& scene = EnterEmpty();
    BuildInterface(scene);
    ramp = &scene.CreateObject("Ramp").AddComponent<RampClimbGameManager>();
    ramp->SetFillingBar(bar);
    bar->SetFillAmount(0);
    // Lets the ramp see an empty bar first, so its best fill starts at 0.
    Step();
  }
  // The bar rises to 0.8, then drops to `low` and, after `after` seconds, goes to `back`.
  bool FallsAfter(float low, float after, float back) {
    bar->SetFillAmount(0.8f);
    // Gives the ramp time to record 0.8 as its best fill, against which the drop is measured.
    Step(2);
    bar->SetFillAmount(low);
    RunFor(after);
    bar->SetFillAmount(back);
    // Longer than the half second of the fall check, so a pending check is settled before the
    // result is read.
    RunFor(1);
    // A fall switches the ramp's object off, and that serves as the result.
    return !ramp->GetGameObject().ActiveSelf();
  }
  RampClimbGameManager* ramp = nullptr;
};

// A fall needs the bar to be more than 0.05 under its best fill of 0.8 when the half second ends.
// At 0.7 it is 0.1 under and falls; back at 0.78 it is 0.02 under and holds.
TEST_F(RampFall, FallCheckBothWays) {
  struct Case {
    float low, after, back;
    bool falls;
  };
  const Case cases[] = {
      {0.7f, 1.0f, 0.7f, true},    // stays 0.1 under the best fill
      {0.7f, 0.2f, 0.78f, false},  // back within 0.05 before the half second ends
      {0.76f, 1.0f, 0.76f, false},  // only 0.04 under
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    BuildRamp();
    EXPECT_EQ(FallsAfter(c.low, c.after, c.back), c.falls);
    EXPECT_EQ(tryAgain->ActiveSelf(), c.falls);
  }
}

TEST_F(RampFall, RecoveredDropRearmsTheCheck) {
  BuildRamp();
  ASSERT_FALSE(FallsAfter(0.7f, 0.2f, 0.78f));
  // The best fill is still 0.8, so this is 0.2 under it and must start a second check although the
  // first ended without a fall.
  bar->SetFillAmount(0.6f);
  RunFor(1);
  EXPECT_FALSE(ramp->GetGameObject().ActiveSelf());
}

TEST_F(RampFall, UntouchedBarNeverFails) {
  BuildRamp();
  // With a best fill of 0 the bar cannot drop below it, so waiting alone must not count as a fall.
  RunFor(3);
  EXPECT_TRUE(ramp->GetGameObject().ActiveSelf());
  EXPECT_EQ(ramp->BestFill(), 0);
}

// The animated ramp's panel shows its bar at 0.3, and it drains without taps: that start is no fill
// of the player's, so the untouched bar does not drop the runner; once taps raised it, a drain
// below their best does.
TEST_F(RampFall, AShownBarDrainingFromItsStartNeverFails) {
  for (const bool tapped : {false, true}) {
    SCOPED_TRACE(tapped ? "tapped once" : "untouched");
    // The controller starts with its panel, whose bar shows at 0.3.
    Scene& scene = EnterEmpty();
    BuildInterface(scene);
    bar->SetFillAmount(0.3f);
    ramp = &scene.CreateObject("Ramp").AddComponent<RampClimbGameManager>();
    ramp->SetFillingBar(bar);
    Step();
    if (tapped) {
      bar->SetFillAmount(0.35f);
      Step();
    }
    for (float t = 0; t < 3; t += kFrame) {
      bar->SetFillAmount(bar->FillAmount() - 0.45f * kFrame);
      Step();
    }
    EXPECT_EQ(ramp->GetGameObject().ActiveSelf(), !tapped);
  }
}

class RampTapping : public FastTap {
 protected:
  // Enters scenes until the active one has `index`, and puts the ramp's control there.
  void BuildControl(int index) {
    while (engine.ActiveSceneIndex() < index || codeScenes.SceneCount() == 0) EnterEmpty();
    Scene& scene = engine.ActiveScene();
    ASSERT_EQ(engine.ActiveSceneIndex(), index);
    BuildInterface(scene);
    runner = &scene.CreateObject("Runner");
    movement = &runner->AddComponent<CharacterMovement>();
    rampStart = &scene.CreateObject("RampStart");
    // The runner is created without a position of its own, so a z of exactly 3 later means that it
    // was put back here.
    rampStart->GetTransform().SetPosition({0, 0, 3});
    movement->rampStartPos = &rampStart->GetTransform();
    GameObject& control = scene.CreateObject("RampTap");
    // Kept inactive until the player and the instructions are set, because switching the control
    // on is what arms the runner's ramp phase.
    control.SetActive(false);
    tap = &Tune(control.AddComponent<FastTapMiniGame>(), 0.1f);
    tap->player = runner;
    tap->InstructionsHolder = instructions;
    Step();
    control.SetActive(true);
    Step();
  }
  GameObject* runner = nullptr;
  GameObject* rampStart = nullptr;
  CharacterMovement* movement = nullptr;
  FastTapMiniGame* tap = nullptr;
};

TEST_F(RampTapping, FirstScenesArmTheRunnersRampPhase) {
  // The order must rise: BuildControl only enters further scenes until the index is reached and
  // cannot go back to an earlier one.
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    BuildControl(index);
    EXPECT_EQ(movement->fastTapMiniGame, index < 2);
    movement->canTakeFastTap = true;
    tap->OnTap();
    EXPECT_NEAR(bar->FillAmount(), 0.1f, 0.001f);
    // Longer than the 0.5 s tap pause, so the control has noticed that the taps stopped.
    RunFor(0.6f);
    EXPECT_TRUE(tap->TapDelayEnded);
    const bool slidBack = runner->GetTransform().Position().z == 3;
    EXPECT_EQ(slidBack, index < 2) << "a pause lets the runner slide back to the ramp's foot only in scenes 0 and 1";
  }
}

TEST_F(RampTapping, TapsWhileTheRunnerCannotTakeThemChangeNothing) {
  BuildControl(2);
  // With the runner's flag off the tap must be dropped whole: no fill, no feedback copy, and the
  // instructions stay up.
  movement->canTakeFastTap = false;
  tap->OnTap();
  Step();
  EXPECT_EQ(bar->FillAmount(), 0);
  EXPECT_EQ(feedbackParent->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(instructions->ActiveSelf());
}

// The ramp's tap control counts each tap of the button at ten frames a second too.
TEST_F(RampTapping, EveryTapCountsAtTenFramesASecond) {
  BuildControl(2);
  movement->canTakeFastTap = true;
  tap->decreaseDelta = 0;
  tap->increaseDelta = 0.02f;
  AddTapButton(*tap, canvas);
  TapAt(8, 10, 2);
  EXPECT_NEAR(bar->FillAmount(), 16 * 0.02f, 1e-4f);
}

TEST_F(RampTapping, FillStaysWithinTheBar) {
  BuildControl(2);
  movement->canTakeFastTap = true;
  // Fifteen taps of 0.1 would add up to 1.5, so the fill has to be held at 1.
  for (int i = 0; i < 15; ++i) tap->OnTap();
  EXPECT_EQ(bar->FillAmount(), 1);
  movement->canTakeFastTap = false;
  // The plain drain would take only 0.5 off in this time, so reaching 0 needs the faster fall
  // after the pause, and the bar must then stop at 0.
  RunFor(5);
  EXPECT_EQ(bar->FillAmount(), 0);
}

}  // namespace
}  // namespace dash::test
