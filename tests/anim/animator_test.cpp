// The Animator's state machine: transitions on each kind of condition, exit times, triggers,
// playing a state, normalized time, speeds, parameter names, blending, any-state transitions and
// the disabled controller.
#include <gtest/gtest.h>

#include <functional>

#include "tests/anim/anim_world.h"

namespace dash::test {
namespace {

// The order of the transitions is part of the data. "Both" needs the conditions of "Running" and
// "Sprint" together, so it stands before them or it could never be chosen. "Lane3" stands before
// "OffLane" because lane 3 also differs from 0. "idle" is not the first state, which makes the
// defaultState line matter, and "crouch" starts true so that "Stand" does not fire by itself.
constexpr const char* kTransitions = R"({
  // Every transition leaves "idle"; the first that matches, in file order, wins.
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "run", "type": "trigger"},
    {"name": "speed", "type": "float"},
    {"name": "lane", "type": "int"},
    {"name": "jump", "type": "trigger"},
    {"name": "crouch", "type": "bool", "default": true}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "Both"}, {"name": "idle"}, {"name": "Running"}, {"name": "Dance"}, {"name": "Quarter"},
    {"name": "Sprint"}, {"name": "Back"}, {"name": "Lane3"}, {"name": "OffLane"}, {"name": "Jump"}, {"name": "Stand"}
  ],
  "transitions": [
    {"from": "idle", "to": "Both", "conditions": [{"parameter": "Run"}, {"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "idle", "to": "Running", "conditions": [{"parameter": "Run", "mode": "true"}]},
    {"from": "idle", "to": "Dance", "conditions": [{"parameter": "run"}]},
    {"from": "idle", "to": "Quarter", "conditions": [{"parameter": "speed", "mode": "equals", "threshold": 0.25}]},
    {"from": "idle", "to": "Sprint", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "idle", "to": "Back", "conditions": [{"parameter": "speed", "mode": "less", "threshold": -0.5}]},
    {"from": "idle", "to": "Lane3", "conditions": [{"parameter": "lane", "mode": "equals", "threshold": 3}]},
    {"from": "idle", "to": "OffLane", "conditions": [{"parameter": "lane", "mode": "notEquals", "threshold": 0}]},
    {"from": "idle", "to": "Jump", "conditions": [{"parameter": "jump", "mode": "trigger"}]},
    {"from": "idle", "to": "Stand", "conditions": [{"parameter": "crouch", "mode": "false"}]}
  ]
})";

// One row of the table: a label for the failure message, the requests to make on the Animator, and
// the state expected one frame later.
struct TransitionCase {
  const char* what;
  std::function<void(Animator&)> set;
  const char* expected;
};

class TransitionTable : public AnimWorld, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTable, FirstMatchingTransitionFires) {
  Animator& animator = Character(Controller(kTransitions));
  // A frame with the default values comes first. It shows that no transition fires by itself, so a
  // later change of state is due to the row's requests.
  Step();
  ASSERT_EQ(animator.GetCurrentStateName(), "idle");
  GetParam().set(animator);
  // The requests only set parameters; the transition is taken in the next update.
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), GetParam().expected) << GetParam().what;
}

// Rows worth knowing when the data changes: lane 3 satisfies both "Lane3" and "OffLane" and file
// order settles it, while -2 fits only "OffLane". A speed of exactly 0.5 moves nothing because
// "greater" is strict. The names "Run" and "run" differ only in case and must lead to different
// states. Test names are built from the index, since GoogleTest does not accept the spaces and
// quotes of the labels in a name.
INSTANTIATE_TEST_SUITE_P(
    Conditions, TransitionTable,
    ::testing::Values(
        TransitionCase{"nothing set", [](Animator&) {}, "idle"},
        TransitionCase{"bool true", [](Animator& a) { a.SetBool("Run", true); }, "Running"},
        TransitionCase{"bool set back to false", [](Animator& a) { a.SetBool("Run", true); a.SetBool("Run", false); }, "idle"},
        TransitionCase{"bool false", [](Animator& a) { a.SetBool("crouch", false); }, "Stand"},
        TransitionCase{"trigger", [](Animator& a) { a.SetTrigger("jump"); }, "Jump"},
        TransitionCase{"trigger \"run\" is not the bool \"Run\"", [](Animator& a) { a.SetTrigger("run"); }, "Dance"},
        TransitionCase{"trigger request on the bool \"Run\"", [](Animator& a) { a.SetTrigger("Run"); }, "Running"},
        TransitionCase{"trigger of the wrong case is unknown", [](Animator& a) { a.SetTrigger("Jump"); }, "idle"},
        TransitionCase{"float greater", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Sprint"},
        TransitionCase{"float at the threshold is not greater", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "idle"},
        TransitionCase{"float less", [](Animator& a) { a.SetFloat("speed", -0.7f); }, "Back"},
        TransitionCase{"float equals", [](Animator& a) { a.SetFloat("speed", 0.25f); }, "Quarter"},
        TransitionCase{"int equals", [](Animator& a) { a.SetInteger("lane", 3); }, "Lane3"},
        TransitionCase{"int not equals", [](Animator& a) { a.SetInteger("lane", -2); }, "OffLane"},
        TransitionCase{"all conditions of a transition", [](Animator& a) { a.SetBool("Run", true); a.SetFloat("speed", 0.9f); }, "Both"}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return "case" + std::to_string(info.index); });

using AnimatorTest = AnimWorld;

// The clip lasts one second, so seconds played and normalized time are the same number here.
// "Intro" leaves on its exit time alone; "Loop" needs both its exit time and the bool.
constexpr const char* kExitTimes = R"({
  "parameters": [{"name": "go", "type": "bool"}],
  "clips": {"second": {"length": 1}},
  "states": [
    {"name": "Intro", "clip": "second"},
    {"name": "Loop", "clip": "second", "loop": true},
    {"name": "Next", "clip": "second", "loop": true}
  ],
  "transitions": [
    {"from": "Intro", "to": "Loop", "exitTime": 0.75},
    {"from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "go"}]}
  ]
})";

TEST_F(AnimatorTest, ExitTimeWithoutConditionsFiresWhenReached) {
  Animator& animator = Character(Controller(kExitTimes));
  // 44 frames of 1/60 s stay just under 0.75, and the 45th reaches it. Reaching the exit time is
  // enough; it need not be passed.
  Step(44);  // 0.733 s
  EXPECT_EQ(animator.GetCurrentStateName(), "Intro");
  Step(1);  // 0.75 s
  EXPECT_EQ(animator.GetCurrentStateName(), "Loop");
  // The new state starts at 0 in the frame that enters it and gets none of that frame's time.
  EXPECT_NEAR(animator.GetNormalizedTime(), 0, 1e-6);
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForTheNextPassOnceConditionsHold) {
  Animator& animator = Character(Controller(kExitTimes));
  // Starts at 0.7, beyond the exit time of 0.5, so the condition becomes true too late for this
  // pass.
  animator.Play("Loop", 0.7f);
  animator.SetBool("go", true);  // past this pass's exit time already
  // 0.7 plus 47/60 is 1.483. The bool has been true all along, so still being in "Loop" shows that
  // an exit time already behind is not made up for; the next chance is 0.5 of the following pass,
  // at 1.5.
  Step(47);                      // normalized 1.483
  EXPECT_EQ(animator.GetCurrentStateName(), "Loop");
  Step(2);  // crosses 1.5
  EXPECT_EQ(animator.GetCurrentStateName(), "Next");
}

// The same trigger leads from "idle" to "Jump" and on to "DoubleJump", so a trigger that outlived
// its transition would show as one state too many. The states have no clips, yet their time runs:
// the tests count on 1 second for a normalized time of 1.
constexpr const char* kTriggers = R"({
  "parameters": [{"name": "jump", "type": "trigger"}, {"name": "spare", "type": "trigger"}],
  "states": [{"name": "idle"}, {"name": "Jump"}, {"name": "DoubleJump"}, {"name": "Late"}],
  "transitions": [
    {"from": "idle", "to": "Jump", "conditions": [{"parameter": "jump"}]},
    {"from": "Jump", "to": "DoubleJump", "conditions": [{"parameter": "jump"}]},
    {"from": "DoubleJump", "to": "Late", "exitTime": 0.5, "conditions": [{"parameter": "spare"}]}
  ]
})";

TEST_F(AnimatorTest, TriggerSetTwiceFiresOneTransition) {
  Animator& animator = Character(Controller(kTriggers));
  animator.SetTrigger("jump");
  animator.SetTrigger("jump");
  // Five frames leave ample room for a second transition. If requests were counted, the state
  // would be "DoubleJump" by now.
  Step(5);
  EXPECT_EQ(animator.GetCurrentStateName(), "Jump");
  EXPECT_FALSE(animator.GetBool("jump"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
  Animator& animator = Character(Controller(kTriggers));
  animator.Play("DoubleJump");
  animator.SetTrigger("spare");
  Step(29);  // 0.483 of the exit time's 0.5
  EXPECT_EQ(animator.GetCurrentStateName(), "DoubleJump");
  // GetBool also reads triggers, which lets the test see that waiting for the exit time has not
  // used this one up.
  EXPECT_TRUE(animator.GetBool("spare"));
  // The 30th frame reaches 0.5. The transition fires and clears the trigger in the same update.
  Step(1);
  EXPECT_EQ(animator.GetCurrentStateName(), "Late");
  EXPECT_FALSE(animator.GetBool("spare"));
}

TEST_F(AnimatorTest, TriggerWithoutTransitionStaysSetUntilReset) {
  Animator& animator = Character(Controller(kTriggers));
  animator.Play("Jump");
  animator.SetTrigger("spare");
  // Only a transition out of "DoubleJump" looks at "spare", so in "Jump" nothing uses it, and two
  // seconds do not make it expire.
  Step(120);
  EXPECT_TRUE(animator.GetBool("spare"));
  EXPECT_EQ(animator.GetCurrentStateName(), "Jump");
  animator.ResetTrigger("spare");
  EXPECT_FALSE(animator.GetBool("spare"));
}

// "turn" goes evenly from 0 to 90 degrees in one second, so the yaw of the hips tells the place in
// the clip: 45 degrees is half way. "half" has no bone tracks and leaves the hips alone. Both
// multiplier parameters default to 1, so a test that sets neither runs at the state's own speed.
constexpr const char* kPlayback = R"({
  "parameters": [{"name": "slow", "type": "float", "default": 1}, {"name": "steps", "type": "int", "default": 1}],
  "clips": {
    "turn": {"length": 1, "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1, "euler": [0, 90, 0]}]}},
    "half": {"length": 0.5}
  },
  "defaultState": "idle",
  "states": [
    {"name": "idle"},
    {"name": "Running", "clip": "turn", "loop": true, "speedParameter": "slow"},
    {"name": "Stepping", "clip": "turn", "loop": true, "speed": 0.5, "speedParameter": "steps"},
    {"name": "Short", "clip": "half", "loop": true},
    {"name": "Once", "clip": "turn"}
  ]
})";

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
  Animator& animator = Character(Controller(kPlayback));
  animator.Play("Running", 0.5f);
  // State and time have changed already, before any frame has run. The name is accepted with or
  // without the layer prefix, and its case must match.
  EXPECT_TRUE(animator.IsInState("Running"));
  EXPECT_TRUE(animator.IsInState("Base Layer.Running"));
  EXPECT_FALSE(animator.IsInState("running"));
  EXPECT_NEAR(animator.GetNormalizedTime(), 0.5f, 1e-6);
  engine.Frame(0);  // a frame of no time writes the pose at 0.5
  // Half of the turn from 0 to 90 degrees.
  EXPECT_NEAR(Yaw(Bone(animator, "Hips").LocalRotation()), 45, 0.01);

  animator.Play("Base Layer.Once");
  EXPECT_EQ(animator.GetCurrentStateName(), "Once");
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateIsLoggedOnceAndIgnored) {
  Animator& animator = Character(Controller(kPlayback));
  animator.Play("Running", 0.25f);
  animator.Play("Sprinting");
  animator.Play("Sprinting", 0.5f);
  // Neither request may disturb what is playing. The second one asks for another time, yet the
  // error is still logged once, since it goes by the state's name.
  EXPECT_EQ(animator.GetCurrentStateName(), "Running");
  EXPECT_NEAR(animator.GetNormalizedTime(), 0.25f, 1e-6);
  EXPECT_EQ(ErrorsMentioning("Sprinting"), 1);
}

// One row: the state, the seconds to run, the normalized time expected then, and the yaw that
// proves which part of the clip is shown.
struct NormalizedCase {
  const char* state;
  float seconds;
  float normalized;
  float hipsYaw;  // the pose then
};

class NormalizedTime : public AnimWorld, public ::testing::WithParamInterface<NormalizedCase> {};

TEST_P(NormalizedTime, CountsPassesOfTheClip) {
  const NormalizedCase& c = GetParam();
  Animator& animator = Character(Controller(kPlayback));
  animator.Play(c.state);
  // The count of passes is not cut back to the range 0 to 1 at a wrap: 2.5 means two whole passes
  // and half of a third, while the pose uses only the half.
  RunFor(c.seconds);
  EXPECT_NEAR(animator.GetNormalizedTime(), c.normalized, 1e-4) << c.state;
  EXPECT_NEAR(Yaw(Bone(animator, "Hips").LocalRotation()), c.hipsYaw, 0.05) << c.state;
}

// "Short" lasts 0.5 s, so 1.25 s make 2.5 passes; its clip does not move the hips, hence a yaw of
// 0. "Once" goes on counting to 1.5 after its end, although the pose stays at 90 degrees.
INSTANTIATE_TEST_SUITE_P(Passes, NormalizedTime,
                         ::testing::Values(NormalizedCase{"Running", 0.5f, 0.5f, 45},
                                           NormalizedCase{"Running", 2.5f, 2.5f, 45},  // third pass, half way
                                           NormalizedCase{"Short", 1.25f, 2.5f, 0},
                                           NormalizedCase{"Once", 0.5f, 0.5f, 45},
                                           NormalizedCase{"Once", 1.5f, 1.5f, 90}));  // ended: holds the last key

// One row of the speed table. The clip lasts one second, so the normalized time after one second
// equals the product of the three speeds.
struct SpeedCase {
  const char* what;
  float controllerSpeed;
  const char* state;
  std::function<void(Animator&)> set;
  float normalizedAfterOneSecond;
};

class Speeds : public AnimWorld, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, StateSpeedTimesMultiplierTimesControllerSpeed) {
  const SpeedCase& c = GetParam();
  Animator& animator = Character(Controller(kPlayback));
  animator.speed = c.controllerSpeed;
  animator.Play(c.state);
  // Runs after Play, so a multiplier changed while the state is already current has to take
  // effect.
  c.set(animator);
  RunFor(1);
  EXPECT_NEAR(animator.GetNormalizedTime(), c.normalizedAfterOneSecond, 1e-4) << c.what;
}

// Worked rows: controller speed 2 with multiplier 0.5 gives 1, and state speed 0.5 with the int
// multiplier 3 gives 1.5. A multiplier of -1 counts as 0: the clip stands still and does not run
// backwards.
INSTANTIATE_TEST_SUITE_P(
    Multipliers, Speeds,
    ::testing::Values(SpeedCase{"default multiplier", 1, "Running", [](Animator&) {}, 1},
                      SpeedCase{"float multiplier", 1, "Running", [](Animator& a) { a.SetFloat("slow", 0.5f); }, 0.5f},
                      SpeedCase{"multiplier 0 holds", 1, "Running", [](Animator& a) { a.SetFloat("slow", 0); }, 0},
                      SpeedCase{"negative multiplier holds", 1, "Running", [](Animator& a) { a.SetFloat("slow", -1); }, 0},
                      SpeedCase{"controller speed", 2, "Running", [](Animator& a) { a.SetFloat("slow", 0.5f); }, 1},
                      SpeedCase{"int multiplier and state speed", 1, "Stepping", [](Animator& a) { a.SetInteger("steps", 3); }, 1.5f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(AnimatorTest, BoolAndTriggerOfTheSameLetterAreDifferentParameters) {
  Animator& animator = Character(Controller(kTransitions));
  animator.SetTrigger("run");
  // No frame runs in this test, so no transition can use up the trigger before it is read.
  EXPECT_TRUE(animator.GetBool("run"));
  EXPECT_FALSE(animator.GetBool("Run"));
  animator.ResetTrigger("run");
  animator.SetBool("Run", true);
  EXPECT_TRUE(animator.GetBool("Run"));
  EXPECT_FALSE(animator.GetBool("run"));
  EXPECT_TRUE(errors.empty());
}

// SetTrigger and ResetTrigger also work on a bool, as setting it to true and false. The difference
// is what a transition does: it clears a trigger it used, but leaves a bool as it is.
TEST_F(AnimatorTest, TriggerRequestOnABoolSetsItAndTransitionsDoNotClearIt) {
  Animator& animator = Character(Controller(kTransitions));
  animator.SetTrigger("Run");
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "Running");
  EXPECT_TRUE(animator.GetBool("Run"));  // a bool is not used up
  animator.ResetTrigger("Run");
  EXPECT_FALSE(animator.GetBool("Run"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOncePerControllerAndName) {
  // Both Animators hold the same controller object. That is why an unknown name met first by one
  // and then by the other gives a single line.
  auto controller = Controller(kTransitions);
  Animator& first = Character(controller, "First");
  Animator& second = Character(controller, "Second");
  first.SetBool("Nope", true);
  first.SetTrigger("Nope");
  second.SetFloat("Nope", 1);
  // Reading an unknown parameter yields 0, and adds no line after the three requests before it.
  EXPECT_EQ(second.GetInteger("Nope"), 0);
  EXPECT_EQ(ErrorsMentioning("\"Nope\""), 1);
  first.ResetTrigger("Other");
  EXPECT_EQ(ErrorsMentioning("\"Other\""), 1);
  // A request of the wrong kind is refused the same way and changes nothing.
  first.SetFloat("Run", 3);
  first.SetFloat("Run", 4);
  EXPECT_FALSE(first.GetBool("Run"));
  // Two refused calls, one line. The message names the call together with the parameter.
  EXPECT_EQ(ErrorsMentioning("SetFloat(\"Run\")"), 1);
  Step();
  // Had the refused 3 or 4 been taken as true, this frame would have entered "Running".
  EXPECT_EQ(first.GetCurrentStateName(), "idle");
}

// Both clips hold one fixed pose, yaw 0 in "a" and 90 in "b" (the quaternion is a quarter turn
// about Y, 0.7071068 being the sine and cosine of 45 degrees). The yaw seen during a blend is
// therefore its weight times 90.
constexpr const char* kBlend = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"}],
  "clips": {
    "a": {"length": 1, "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0]}]}},
    "b": {"length": 1, "bones": {"Hips": [{"t": 0, "quat": [0, 0.7071068, 0, 0.7071068]}]}}
  },
  "states": [{"name": "A", "clip": "a", "loop": true}, {"name": "B", "clip": "b", "loop": true}],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"parameter": "go"}], "duration": 0.5},
    {"from": "B", "to": "A", "conditions": [{"parameter": "back"}], "duration": 0.5}
  ]
})";

TEST_F(AnimatorTest, BlendMixesPosesOverTheDurationAndTheDestinationIsCurrent) {
  Animator& animator = Character(Controller(kBlend));
  Transform& hips = Bone(animator, "Hips");
  animator.SetTrigger("go");
  // The frame that takes the transition already names the destination as current, but the blend is
  // still at weight 0, so the pose is that of "A".
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "B");
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 0, 0.01);
  Step(15);  // 0.25 s of 0.5
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 45, 0.05);
  EXPECT_TRUE(animator.IsInTransition());
  // 30 frames after the entering one make the whole 0.5 s, and the blend is over.
  Step(15);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 90, 0.01);
}

TEST_F(AnimatorTest, TransitionDuringABlendStartsFromThePoseShown) {
  Animator& animator = Character(Controller(kBlend));
  Transform& hips = Bone(animator, "Hips");
  animator.SetTrigger("go");
  // One frame to enter and 15 of blending, 0.25 s of 0.5.
  Step(16);  // blend half done: 45 degrees
  animator.SetTrigger("back");
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "A");
  // The new blend starts from the mixed pose on screen. Starting from the pure pose of "B" would
  // show 90 degrees here.
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 45, 0.05);  // no jump
  Step(15);
  // Half of the way from 45 back to 0.
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 22.5, 0.1);
  Step(15);
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 0, 0.01);
}

// "death" fits two transitions out of "Running", and the state's own is written first in the file.
// The result therefore shows whether any-state transitions are tried ahead of the state's own or
// merely in file order. Of the two any-state transitions, only the one to "Hit" may enter the
// state it is already in.
constexpr const char* kAnyState = R"({
  "parameters": [{"name": "death", "type": "trigger"}, {"name": "again", "type": "trigger"}],
  "states": [{"name": "Running"}, {"name": "Other"}, {"name": "DyingBackwards"}, {"name": "Hit"}],
  "transitions": [
    {"from": "Running", "to": "Other", "conditions": [{"parameter": "death"}]},
    {"from": "Any State", "to": "DyingBackwards", "conditions": [{"parameter": "death"}]},
    {"from": "Any State", "to": "Hit", "conditions": [{"parameter": "again"}], "canTransitionToSelf": true}
  ]
})";

TEST_F(AnimatorTest, AnyStateTransitionsComeFirst) {
  Animator& animator = Character(Controller(kAnyState));
  animator.SetTrigger("death");
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "DyingBackwards");
}

TEST_F(AnimatorTest, AnyStateTransitionToTheCurrentStateOnlyWhenAllowed) {
  Animator& animator = Character(Controller(kAnyState));
  animator.Play("DyingBackwards", 0.5f);
  animator.SetTrigger("death");
  Step();
  // The time has simply gone on by one frame. A restart would have put it at 0.
  EXPECT_NEAR(animator.GetNormalizedTime(), 0.5f + kFrame, 1e-4);  // not restarted
  EXPECT_TRUE(animator.GetBool("death"));                          // and not used

  // Needed before the second half: a "death" still set would fit the any-state transition to
  // "DyingBackwards", which stands before the one to "Hit", and would take the Animator away.
  animator.ResetTrigger("death");
  animator.Play("Hit", 0.5f);
  animator.SetTrigger("again");
  Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
  EXPECT_NEAR(animator.GetNormalizedTime(), 0, 1e-6);  // restarted
  EXPECT_FALSE(animator.GetBool("again"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndTime) {
  Animator& animator = Character(Controller(kPlayback));
  Transform& hips = Bone(animator, "Hips");
  animator.Play("Running");
  Step(15);
  const Quat held = hips.LocalRotation();
  const float time = animator.GetNormalizedTime();
  animator.SetEnabled(false);
  Step(60);
  // Compared exactly and without a tolerance, because a disabled Animator is to leave both pose
  // and time untouched.
  EXPECT_EQ(hips.LocalRotation(), held);
  EXPECT_EQ(animator.GetNormalizedTime(), time);
  animator.SetEnabled(true);
  Step(15);
  // 15 frames before the pause and 15 after it make 0.5. The 60 frames in between are not made up
  // for.
  EXPECT_NEAR(animator.GetNormalizedTime(), 0.5f, 1e-4);
  EXPECT_NEAR(Yaw(hips.LocalRotation()), 45, 0.05);
}

// Requests, frames and queries must all pass without a controller. The answers are then the empty
// name, time 0 and false.
TEST_F(AnimatorTest, AnimatorWithoutControllerIsInert) {
  GameObject& object = engine.CreateObject("Empty");
  Animator& animator = object.AddComponent<Animator>();
  animator.SetTrigger("run");
  animator.Play("Running");
  Step(3);
  EXPECT_EQ(animator.GetCurrentStateName(), "");
  EXPECT_EQ(animator.GetNormalizedTime(), 0);
  EXPECT_FALSE(animator.GetBool("run"));
}

}  // namespace
}  // namespace dash::test
