// Animation events (once per pass, across loop wraps and long frames, with their arguments, to every
// component that has the operation) and root motion.
#include <gtest/gtest.h>

#include "engine/data/registry.h"
#include "tests/anim/anim_world.h"

namespace dash::anim_test {

// Writes down every operation an animation event calls on it.
class AnimEventRecorder : public Component {
 public:
  std::vector<std::string> calls;
  void Begin() { calls.push_back("Begin"); }
  void Middle(int value) { calls.push_back("Middle:" + std::to_string(value)); }
  // std::to_string gives six decimals, "0.250000" for 0.25, so the first four characters leave
  // "0.25".
  void Ratio(float value) { calls.push_back("Ratio:" + std::to_string(value).substr(0, 4)); }
  void End(std::string text) { calls.push_back("End:" + text); }
  // Disables first and records second, so the record "Stop" shows that the handler ran to its end
  // after switching its own Animator off.
  void StopAnimator() { GetComponent<Animator>()->SetEnabled(false); calls.push_back("Stop"); }
};

REGISTER_COMPONENT(AnimEventRecorder) {
  type.Operation("Begin", &AnimEventRecorder::Begin)
      .Operation("Middle", &AnimEventRecorder::Middle)
      .Operation("Ratio", &AnimEventRecorder::Ratio)
      .Operation("End", &AnimEventRecorder::End)
      .Operation("StopAnimator", &AnimEventRecorder::StopAnimator);
}

}  // namespace dash::anim_test

namespace dash::test {
namespace {

using anim_test::AnimEventRecorder;
using Calls = std::vector<std::string>;

// No default state is named, so a test that calls no Play relies on the first state, "Cycle". The
// "cycle" clip has events at both 0 and its full length, which puts two events on the same wrap.
// The "missing" clip holds the two ways an event can fail to be delivered: no such operation, and
// an argument of the wrong type.
constexpr const char* kEvents = R"({
  "clips": {
    "cycle": {
      "length": 1,
      "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1, "euler": [0, 90, 0]}]},
      "events": [{"t": 0, "call": "Begin"}, {"t": 0.5, "call": "Middle", "arg": 7}, {"t": 1, "call": "End", "arg": "done"}]
    },
    "short": {
      "length": 0.1,
      "events": [{"t": 0.02, "call": "Begin"}, {"t": 0.05, "call": "Middle", "arg": 1}, {"t": 0.09, "call": "Ratio", "arg": 0.25}]
    },
    "once": {"length": 0.5, "events": [{"t": 0.25, "call": "Begin"}, {"t": 0.5, "call": "End", "arg": "once"}]},
    "stop": {"length": 1, "events": [{"t": 0.1, "call": "StopAnimator"}, {"t": 0.15, "call": "Begin"}]},
    "missing": {"length": 1, "events": [{"t": 0.1, "call": "NoSuchOperation"}, {"t": 0.2, "call": "Middle", "arg": "text"}]}
  },
  "states": [
    {"name": "Cycle", "clip": "cycle", "loop": true},
    {"name": "Short", "clip": "short", "loop": true},
    {"name": "Once", "clip": "once"},
    {"name": "Stop", "clip": "stop", "loop": true},
    {"name": "Missing", "clip": "missing", "loop": true}
  ]
})";

class AnimationEventTest : public AnimWorld {
 protected:
  // Adds a new recorder on every call, so calling it twice puts two on the same object.
  AnimEventRecorder& Recorder(Animator& animator) { return animator.GetGameObject().AddComponent<AnimEventRecorder>(); }
};

TEST_F(AnimationEventTest, EachEventFiresOncePerPassInOrder) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  Step(150);  // 2.5 s: the end of one pass and the start of the next fire at each wrap
  // Two full passes and half of a third: the last record is the event at 0.5, reached just as the
  // 2.5 s end.
  EXPECT_EQ(recorder.calls, (Calls{"Begin", "Middle:7", "End:done", "Begin", "Middle:7", "End:done", "Begin", "Middle:7"}));
}

TEST_F(AnimationEventTest, FrameThatWrapsFiresTheEndOfTheOldPassThenTheStartOfTheNew) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  // From 0.95 a frame of 0.1 s ends at 1.05, which is 0.05 into the next pass. The event at 0.5
  // lies on neither side of that wrap and must stay out.
  animator.Play("Cycle", 0.95f);
  Step(1, 0.1f);
  EXPECT_EQ(recorder.calls, (Calls{"End:done", "Begin"}));
}

TEST_F(AnimationEventTest, LongFramesFireEveryPassTheyCross) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  animator.Play("Short");
  // A frame covers three and a third passes, so frames also end inside a pass. The first stops
  // 0.033 s into the fourth pass, after the event at 0.02 and before the one at 0.05; the next
  // frame has to pick up from there without a repeat or a gap.
  Step(6, 1.0f / 3);  // 2 s in frames of 1/3 s: 20 passes of the 0.1 s clip
  Calls expected;
  for (int pass = 0; pass < 20; ++pass) expected.insert(expected.end(), {"Begin", "Middle:1", "Ratio:0.25"});
  EXPECT_EQ(recorder.calls, expected);
}

TEST_F(AnimationEventTest, StateThatEndsFiresItsEventsOnce) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  animator.Play("Once");
  // 2 s is four times the clip's length. The event at 0.5 sits exactly on the end and still fires,
  // and nothing fires after it because the state does not loop.
  Step(120);
  EXPECT_EQ(recorder.calls, (Calls{"Begin", "End:once"}));
}

TEST_F(AnimationEventTest, EveryComponentWithTheOperationReceivesIt) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& first = Recorder(animator);
  AnimEventRecorder& second = Recorder(animator);
  // Ten frames lead from 0.4 to about 0.567, so only the event at 0.5 is passed.
  animator.Play("Cycle", 0.4f);
  Step(10);
  EXPECT_EQ(first.calls, Calls{"Middle:7"});
  EXPECT_EQ(second.calls, Calls{"Middle:7"});
}

TEST_F(AnimationEventTest, DisabledAnimatorFiresNothing) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  Step(10);
  // The first ten frames recorded the event at time 0; clearing it leaves only what comes after
  // the disabling.
  recorder.calls.clear();
  animator.SetEnabled(false);
  // Long enough for two whole passes, had the time gone on.
  Step(120);
  EXPECT_TRUE(recorder.calls.empty());
  animator.SetEnabled(true);
  Step(30);  // resumes from 0.167 to 0.667
  EXPECT_EQ(recorder.calls, Calls{"Middle:7"});
}

TEST_F(AnimationEventTest, HandlerThatDisablesTheAnimatorStopsTheRestOfTheUpdate) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  animator.Play("Stop");
  // The event at 0.1 disables the Animator while the one at 0.15 is still due in the same update.
  // The second must be dropped, so the enabled state has to be looked at between events and not
  // just once a frame.
  Step(1, 0.2f);  // passes both events in one update
  EXPECT_EQ(recorder.calls, Calls{"Stop"});
  EXPECT_FALSE(animator.Enabled());
}

TEST_F(AnimationEventTest, EventsNobodyCanTakeAreLoggedOnce) {
  Animator& animator = Character(Controller(kEvents));
  AnimEventRecorder& recorder = Recorder(animator);
  animator.Play("Missing");
  Step(180);  // three passes
  EXPECT_TRUE(recorder.calls.empty());  // Middle takes an int, the event passes a string
  // Three passes meet the same event three times, yet one line is logged for it.
  EXPECT_EQ(ErrorsMentioning("NoSuchOperation"), 1);
  EXPECT_EQ(ErrorsMentioning("\"Middle\""), 1);
}

// Both states play the same clip, 2 units along Z in one second. They differ only in looping, so a
// difference in distance comes from the loop flag.
constexpr const char* kRootMotion = R"({
  "clips": {
    "walk": {"length": 1, "rootMotion": [{"t": 0, "position": [0, 0, 0]}, {"t": 1, "position": [0, 0, 2]}]}
  },
  "states": [{"name": "Walk", "clip": "walk", "loop": true}, {"name": "Step", "clip": "walk"}]
})";

// One row: which state plays, whether root motion is on, how the object is turned beforehand, for
// how long it runs, and where it should stand at the end.
struct RootMotionCase {
  const char* state;
  bool apply;
  float yaw;  // of the Animator's object, degrees
  float seconds;
  Vec3 expected;
};

class RootMotion : public AnimWorld, public ::testing::WithParamInterface<RootMotionCase> {};

TEST_P(RootMotion, MovesTheObjectAlongItsOwnAxesWhenOn) {
  const RootMotionCase& c = GetParam();
  Animator& animator = Character(Controller(kRootMotion));
  // Turned before playing, because the clip's movement is meant to follow the object's own axes:
  // with a yaw of 90 degrees its forward Z points along the world's X.
  animator.GetTransform().SetEulerAngles(Vec3(0, c.yaw, 0));
  animator.applyRootMotion = c.apply;
  animator.Play(c.state);
  RunFor(c.seconds);
  const Vec3 p = animator.GetTransform().Position();
  // The position is the sum of many small frame moves, so it is compared with a tolerance.
  EXPECT_NEAR(p.x, c.expected.x, 1e-3);
  EXPECT_NEAR(p.y, c.expected.y, 1e-3);
  EXPECT_NEAR(p.z, c.expected.z, 1e-3);
}

// At 2 units a second, 1.5 s gives 3 units along Z. With the yaw of 90 degrees, 0.5 s gives 1 unit
// along X. The state that does not loop stops at 2 units although it runs for 3 s.
INSTANTIATE_TEST_SUITE_P(Cases, RootMotion,
                         ::testing::Values(RootMotionCase{"Walk", true, 0, 1.5f, {0, 0, 3}},  // across a loop wrap
                                           RootMotionCase{"Walk", false, 0, 1.5f, {0, 0, 0}},
                                           RootMotionCase{"Walk", true, 90, 0.5f, {1, 0, 0}},
                                           RootMotionCase{"Step", true, 0, 3, {0, 0, 2}}));  // ends after one pass

}  // namespace
}  // namespace dash::test
