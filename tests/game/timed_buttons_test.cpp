// The four timed-button obstacles: one window per member, pressed early, pressed in the frame after
// the timer emptied, pressed twice, answered by the invalid button, or left to drain after the level
// controller has ended the obstacle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/minigames/BoxUnit.h"
#include "engine/ui/image.h"
#include "game/minigames/BoxJumpGameManager.h"
#include "game/minigames/SideWallGameManager.h"
#include "game/minigames/SpiderWallGameManager.h"
#include "game/minigames/StairClimbGameManager.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

// Runs the same window tests against four obstacle classes that share a base but differ in their
// button fields and handler names. The fixture builds the chosen member in a started level, wires
// its controls, and stores its calls in function objects, so the test bodies rarely need to know
// which class they drive. The tests call the press handlers directly and step frames, then judge
// the result by active flags, the timer's fill, the runner's animation speed and the count of
// reported falls. Frame order matters: a timer that reaches 0 is acted on only at the next end of
// frame, and several checks sit in that gap. A last test covers the volume that opens a window
// when the runner enters it.
enum class Member { BoxJump, SpiderWall, StairClimb, SideWall };

const char* NameOf(Member m) {
  switch (m) {
    case Member::BoxJump: return "BoxJump";
    case Member::SpiderWall: return "SpiderWall";
    case Member::StairClimb: return "StairClimb";
    case Member::SideWall: return "SideWall";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

// These members run a right window and then a left one, and they disable a button once it is
// pressed.
bool TwoButtons(Member m) { return m == Member::StairClimb || m == Member::SideWall; }

// Gives a member's inherited protected fields their level-data values.
template <class T>
struct Wired : T {
  // The fields sit in a base that depends on T, so they need this-> to be found at compile time.
  void Wire(GameObject* controls, GameObject* right, GameObject* wrong) {
    this->ControlsUI = controls;
    this->RightMoveGraphic = right;
    this->WrongMoveGraphic = wrong;
  }
};

// CaseName uses these values as indices into its own list of names, so a new or moved entry must
// be changed in both places.
enum class Press { Early, AfterEmpty, Twice, Invalid, DrainAfterEnd };

struct WindowCase {
  Member member;
  Press press;
};

// Joins member and press into a name such as BoxJumpEarly. Test names must be unique and hold only
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<WindowCase>& info) {
  static const char* presses[] = {"Early", "AfterEmpty", "Twice", "Invalid", "DrainAfterEnd"};
  return std::string(NameOf(info.param.member)) + presses[static_cast<int>(info.param.press)];
}

class TimedButtonTest : public FlowWorld, public ::testing::WithParamInterface<WindowCase> {
 protected:
  // 2 per second: a window of about half a second, thirty frames.
  static constexpr float kDrain = 2;

  void SetUp() override {
    OpenTrace();
    StartLevels(1, 0);
    Manager().StartGame();
    Step();
    Scene& scene = engine.ActiveScene();
    GameObject& object = scene.CreateObject("Member");
    object.SetActive(false);
    controls = &scene.CreateObject("Controls", &object.GetTransform());
    controls->SetActive(false);
    right = &scene.CreateObject("Right", &object.GetTransform());
    right->SetActive(false);
    wrong = &scene.CreateObject("Wrong", &object.GetTransform());
    wrong->SetActive(false);
    auto button = [&](const char* name) {
      GameObject& b = scene.CreateObject(name, &controls->GetTransform());
      return &b.AddComponent<Button>();
    };
    auto timer = [&](const char* name) {
      GameObject& t = scene.CreateObject(name, &controls->GetTransform());
      return &t.AddComponent<Image>();
    };
    // Generic lambda, because the two one-button classes share these field names but are different
    // types. Capturing m by reference binds to the component itself, not to the lambda's
    // parameter, so the stored functions still work after SetUp returns.
    auto one = [&](auto& m) {
      m.Wire(controls, right, wrong);
      m.ValidJump_Button = valid = button("Valid");
      m.InvalidJump_Button = invalid = button("Invalid");
      m.TimerImageRef = timerImage = timer("Timer");
      m.JumpTimerReductionMultipler = kDrain;
      open = [&m] { m.EnableControlsAsPerBehaviour(); };
      pressValid = [&m] { m.OnValidJumpButtonPressed(); };
      pressInvalid = [&m] { m.OnInValidJumpButtonPressed(); };
      keepJumping = [&m] { return m.KeepJumping; };
      member = &m;
    };
    // The valid, invalid and timer pointers stand for the right side, which opens first. The left
    // invalid button is wired but not kept, since no test looks at it.
    auto two = [&](auto& m) {
      m.Wire(controls, right, wrong);
      m.ValidRightButton = valid = button("ValidRight");
      m.InValidRightButton = invalid = button("InvalidRight");
      m.RightButtonTimerImage = timerImage = timer("RightTimer");
      m.ValidLeftButton = leftValid = button("ValidLeft");
      m.InValidLeftButton = button("InvalidLeft");
      m.LeftButtonTimerImage = leftTimer = timer("LeftTimer");
      // The left button and timer start hidden, so finding them shown later proves that the left
      // window opened.
      leftValid->GetGameObject().SetActive(false);
      leftTimer->GetGameObject().SetActive(false);
      m.JumpTimerReductionMultipler = kDrain;
      open = [&m] { m.EnableControlsAsPerBehaviour(); };
      pressValid = [&m] { m.OnValidRightButtonPressed(); };
      pressInvalid = [&m] { m.OnInValidRightButtonPressed(); };
      keepJumping = [&m] { return m.KeepJumping; };
      member = &m;
    };
    switch (GetParam().member) {
      case Member::BoxJump: one(object.AddComponent<Wired<BoxJumpGameManager>>()); break;
      case Member::SpiderWall: one(object.AddComponent<Wired<SpiderWallGameManager>>()); break;
      case Member::StairClimb: two(object.AddComponent<Wired<StairClimbGameManager>>()); break;
      case Member::SideWall: two(object.AddComponent<Wired<SideWallGameManager>>()); break;
    }
    // Comes last, after the member's references and drain rate are set.
    member->Initialize(true);
  }

  // Counts the fall reports since the trace was opened, so the expected numbers are running
  // totals: 1 and later 2 means one more fall, not two.
  int Falls() {
    int n = 0;
    for (const std::string& r : AnalyticsReports()) n += r == "attribution LevelFail";
    return n;
  }
  // Reads the object's own flag, not its parents'. A button can count as shown while the controls
  // above it are hidden.
  bool Shown(Component* c) { return c->GetGameObject().ActiveSelf(); }
  // Runs frames until the window's timer has drained to 0; the window notices it at the next end
  // of frame.
  void DrainToZero() {
    // The cap of 120 frames, four times a full window, ends the loop if the timer never drains.
    // The check below wants exactly 0, so a fill that went negative would fail. Its failure leaves
    // only this helper; the calling test goes on.
    for (int i = 0; i < 120 && timerImage->FillAmount() > 0; ++i) Step();
    ASSERT_EQ(timerImage->FillAmount(), 0);
  }
  // Counts how often the praise panel was enabled, so a repeated praise shows up even if the panel
  // is already visible.
  int Perfects() { return Manager().perfectPanelRef->GetComponent<ActivationCounter>()->enables; }

  MiniGameBase* member = nullptr;
  GameObject* controls = nullptr;
  GameObject* right = nullptr;
  GameObject* wrong = nullptr;
  Button* valid = nullptr;
  Button* invalid = nullptr;
  // Stays null for the one-button members, as does leftTimer, so use them only behind a TwoButtons
  // or member check.
  Button* leftValid = nullptr;
  Image* timerImage = nullptr;
  Image* leftTimer = nullptr;
  std::function<void()> open, pressValid, pressInvalid;
  std::function<bool()> keepJumping;
};

TEST_P(TimedButtonTest, Window) {
  const WindowCase c = GetParam();
  open();
  EXPECT_TRUE(controls->ActiveSelf());
  EXPECT_TRUE(Shown(valid));
  EXPECT_FALSE(Shown(invalid));
  EXPECT_TRUE(Shown(timerImage));
  EXPECT_FALSE(keepJumping());
  // The spider wall slows the runner to its own fixed speed; the other three use the shared
  // multiplier.
  const float slow = c.member == Member::SpiderWall ? 0.5f : Globals::MiniGameAnimSpeedReductionMultiplier;
  EXPECT_EQ(RunnerAnimator().GetFloat("miniGameAnimSpeed"), slow);
  Step(2);

  switch (c.press) {
    case Press::Early: {
      pressValid();
      EXPECT_EQ(RunnerAnimator().GetFloat("miniGameAnimSpeed"), 1);
      EXPECT_TRUE(keepJumping());
      EXPECT_FALSE(Shown(timerImage)) << "the timer hides at the press";
      EXPECT_TRUE(right->ActiveSelf());
      EXPECT_TRUE(Shown(valid)) << "the invalid button waits for the hidden timer to drain";
      EXPECT_FALSE(Shown(invalid));
      // The press hides the timer but does not empty it; the window keeps draining it and swaps
      // the buttons only at its end.
      EXPECT_GT(timerImage->FillAmount(), 0);
      RunFor(Globals::TimeToShowRightMoveVisual + 0.05f);
      EXPECT_FALSE(right->ActiveSelf());
      DrainToZero();
      Step();
      EXPECT_FALSE(Shown(valid));
      EXPECT_TRUE(Shown(invalid));
      EXPECT_EQ(Falls(), 0);
      if (TwoButtons(c.member)) {
        // Then the left window: at once on the stair, a quarter second later on the side wall.
        if (c.member == Member::SideWall) {
          EXPECT_FALSE(Shown(leftValid));
          RunFor(0.3f);
        }
        EXPECT_TRUE(Shown(leftValid));
        EXPECT_TRUE(leftValid->interactable);
        EXPECT_TRUE(Shown(leftTimer));
        // The right press had put the speed back to 1, so the slow value here comes from the left
        // window opening.
        EXPECT_EQ(RunnerAnimator().GetFloat("miniGameAnimSpeed"), Globals::MiniGameAnimSpeedReductionMultiplier);
      }
      break;
    }
    case Press::AfterEmpty:
      DrainToZero();
      // The fill is already 0 but the window has not yet looked at it, so this press lands just
      // before the Step that ends the window.
      pressValid();
      Step();
      EXPECT_FALSE(Shown(valid));
      EXPECT_TRUE(Shown(invalid));
      EXPECT_EQ(Falls(), 0) << "a press in the frame after the timer emptied still counts";
      break;
    case Press::Twice: {
      pressValid();
      // Read after the first press, so the later check measures the second press alone.
      const int first = Perfects();
      Step();
      // The stored functions bypass the button's interactable flag, so for two-button members the
      // test checks the flag instead of pressing again.
      if (TwoButtons(c.member)) {
        EXPECT_FALSE(valid->interactable) << "the pressed button no longer reacts";
      } else {
        EXPECT_TRUE(valid->interactable);
        pressValid();
        EXPECT_EQ(Perfects(), first + 1) << "a second press praises again";
        EXPECT_TRUE(right->ActiveSelf());
      }
      DrainToZero();
      Step();
      EXPECT_EQ(Falls(), 0);
      break;
    }
    case Press::Invalid:
      pressInvalid();
      EXPECT_TRUE(wrong->ActiveSelf());
      EXPECT_TRUE(Manager().tryAgainPanelRef->ActiveSelf());
      EXPECT_FALSE(invalid->interactable);
      EXPECT_EQ(Falls(), 1);
      RunFor(1.0f);
      // One-button members stop their window; the two-button ones leave it running, and its end
      // (unpressed) falls once more.
      EXPECT_EQ(Falls(), TwoButtons(c.member) ? 2 : 1);
      break;
    case Press::DrainAfterEnd:
      member->HideUI();
      EXPECT_FALSE(controls->ActiveSelf());
      DrainToZero();
      // No fall yet at fill 0; it comes with the Step below, when the window sees the empty timer.
      EXPECT_EQ(Falls(), 0);
      Step();
      EXPECT_EQ(Falls(), 1) << "the hidden window still ends, unpressed, in the fall";
      EXPECT_FALSE(valid->interactable);
      EXPECT_TRUE(Manager().tryAgainPanelRef->ActiveSelf());
      if (c.member == Member::SideWall || c.member == Member::BoxJump) {
        EXPECT_FALSE(Shown(timerImage));
      }
      break;
  }
}

// A failure, by the invalid button or by a timer that empties unpressed, takes the obstacle's
// controls away from under the try-again panel, and a window volume the fallen body slides into
// afterwards brings none back.
TEST_P(TimedButtonTest, AFailureTakesTheControlsAway) {
  const WindowCase c = GetParam();
  // The suite passes all twenty cases to each of its tests; eight run here and the other twelve
  // are skipped.
  if (c.press != Press::Invalid && c.press != Press::AfterEmpty) GTEST_SKIP() << "one invalid press, one empty timer";
  Globals::CurrentMiniGame = Kind::boxJump;
  // Unlike the Window test, this one makes the member the manager's current obstacle before the
  // failure.
  Manager().currentMiniGameInfo = member;
  open();
  Step(2);
  if (c.press == Press::Invalid) {
    pressInvalid();
  } else {
    DrainToZero();
    Step();
  }
  EXPECT_EQ(Falls(), 1);
  EXPECT_TRUE(Manager().tryAgainPanelRef->ActiveSelf());
  EXPECT_FALSE(controls->ActiveSelf());
  open();
  EXPECT_FALSE(controls->ActiveSelf()) << "a window opened after the fall";
}

std::vector<WindowCase> AllCases() {
  std::vector<WindowCase> cases;
  for (Member m : {Member::BoxJump, Member::SpiderWall, Member::StairClimb, Member::SideWall}) {
    for (Press p : {Press::Early, Press::AfterEmpty, Press::Twice, Press::Invalid, Press::DrainAfterEnd}) {
      cases.push_back({m, p});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Members, TimedButtonTest, ::testing::ValuesIn(AllCases()), CaseName);


// A box opens one window, at the runner's first entry; other bodies and later entries open none.
// Two windows would drain the one timer twice as fast; a new one would fill it again.
using BoxUnitTest = FlowWorld;

TEST_F(BoxUnitTest, OpensOneWindowAtTheRunnersFirstEntry) {
  StartLevels(1, 0);
  Scene& scene = engine.ActiveScene();
  GameObject& member = scene.CreateObject("BoxJump");
  auto& boxJump = member.AddComponent<Wired<BoxJumpGameManager>>();
  GameObject& timerObject = scene.CreateObject("Timer", &member.GetTransform());
  Image& timer = timerObject.AddComponent<Image>();
  // A marker value: an opened window refills the timer to nearly 1, so a fill still at 0.25 means
  // that none opened.
  timer.SetFillAmount(0.25f);
  boxJump.TimerImageRef = &timer;
  boxJump.JumpTimerReductionMultipler = 0.6f;  // 0.01 a frame
  GameObject& box = scene.CreateObject("Box");
  box.GetTransform().SetPosition({0, 1, 20});
  BoxCollider& volume = box.AddComponent<BoxCollider>();
  volume.SetTrigger(true);
  volume.SetSize(Vec3(2));
  box.AddComponent<BoxUnit>();
  GameObject& crate = scene.CreateObject("Crate");
  crate.AddComponent<Rigidbody>().SetUseGravity(false);
  crate.AddComponent<BoxCollider>();
  Step();

  crate.GetTransform().SetPosition({0, 1, 20});
  Step(3);
  EXPECT_FLOAT_EQ(timer.FillAmount(), 0.25f) << "not the runner";
  EXPECT_TRUE(volume.Enabled());

  Runner().GetTransform().SetPosition({0, 0.5f, 20});  // both of its solid colliders enter at once
  Step(3);
  // Taken as the base for later checks, so they don't depend on which of the three frames opened
  // the window.
  const float opened = timer.FillAmount();
  ASSERT_GT(opened, 0.9f) << "no window opened";
  EXPECT_FALSE(volume.Enabled());
  Step(20);
  // 20 frames at 0.01 make 0.2; two windows would take 0.4.
  EXPECT_NEAR(timer.FillAmount(), opened - 0.2f, 0.001f) << "one window drains it";
  Runner().GetTransform().SetPosition({0, 0, 0});
  Step(5);
  Runner().GetTransform().SetPosition({0, 0.5f, 20});
  Step(5);
  // Ten more frames bring the total to 0.3. A refill would leave the fill near 1 instead.
  EXPECT_NEAR(timer.FillAmount(), opened - 0.3f, 0.001f) << "a later entry opens no new window";
}

}  // namespace
}  // namespace dash::test
