// Controller and clip files: what they read into, the errors that refuse bad data (with the place
// inside the file), and clip sampling.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/animator_controller.h"
#include "engine/anim/multi_parent_constraint.h"
#include "engine/data/level_data.h"
#include "tests/anim/anim_world.h"

namespace dash::test {
namespace {

// One controller text that must be refused. The message is only a fragment of the expected error,
// so the rest of the wording can change without breaking the case; `what` is printed when a check
// on the result or the fragment fails.
struct BadData {
  const char* what;
  const char* json;
  const char* message;  // part of the error
};

class BadControllers : public ::testing::TestWithParam<BadData> {};

// Each case must return no controller and an error that starts with the file name and contains the
// fragment. All three checks are EXPECT, so one run of a failing case shows everything that is
// wrong with it.
TEST_P(BadControllers, AreRefusedWithThePlace) {
  std::string error;
  auto controller = AnimatorController::FromText(GetParam().json, "runner.json", error);
  EXPECT_FALSE(controller) << GetParam().what;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << GetParam().what << "\n" << error;
  // rfind from position 0 can match only at the start, so the name must be a prefix and not just
  // appear somewhere.
  EXPECT_EQ(error.rfind("runner.json", 0), 0u) << error;
}

// Many fragments hold a path into the JSON, such as transitions[0].conditions[0] for the first
// condition of the first transition, so they check the place as well as the reason. Several clip
// cases have a state that names no clip, which shows that clips are checked even when no state
// plays them. The last case fails because FromText alone has no level data to read a clip file
// through. Test names come from the index, since they cannot hold the spaces in `what`; inserting
// a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllers,
    ::testing::Values(
        BadData{"not JSON", "{\"states\": [", "not valid JSON"},
        BadData{"not an object", "[1, 2]", "a controller is an object"},
        BadData{"no states", R"({"states": []})", "needs \"states\""},
        BadData{"unknown key", R"({"states": [{"name": "a"}], "layers": []})", "layers: unknown key"},
        BadData{"unknown state key", R"({"states": [{"name": "a", "looping": true}]})", "states[0].looping: unknown key"},
        BadData{"second state of a name", R"({"states": [{"name": "a"}, {"name": "a"}]})", "a second state named \"a\""},
        BadData{"state called Any State", R"({"states": [{"name": "Any State"}]})", "not a state"},
        BadData{"unknown clip", R"({"states": [{"name": "a", "clip": "jog"}]})", "states[0].clip: no clip named \"jog\""},
        BadData{"unknown default", R"({"defaultState": "b", "states": [{"name": "a"}]})", "defaultState: no state named \"b\""},
        BadData{"parameter type", R"({"parameters": [{"name": "x", "type": "double"}], "states": [{"name": "a"}]})",
                "parameters[0].type"},
        BadData{"second parameter of a name",
                R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "trigger"}], "states": [{"name": "a"}]})",
                "a second parameter named \"x\""},
        BadData{"default of the wrong kind", R"({"parameters": [{"name": "x", "type": "int", "default": 0.5}], "states": [{"name": "a"}]})",
                "parameters[0].default: expected an integer"},
        BadData{"speed multiplier is a bool",
                R"({"parameters": [{"name": "x", "type": "bool"}], "states": [{"name": "a", "speedParameter": "x"}]})",
                "must be a float or an int"},
        BadData{"transition to an unknown state", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
                "transitions[0].to: no state named \"b\""},
        BadData{"transition that would always fire", R"({"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
                "needs an \"exitTime\""},
        BadData{"condition on an unknown parameter",
                R"({"states": [{"name": "a"}], "transitions": [{"from": "Any State", "to": "a", "conditions": [{"parameter": "Run"}]}]})",
                "transitions[0].conditions[0]: no parameter named \"Run\""},
        BadData{"mode that does not fit the type",
                R"({"parameters": [{"name": "x", "type": "bool"}], "states": [{"name": "a"}],
                    "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x", "mode": "greater", "threshold": 1}]}]})",
                "its mode is \"true\" or \"false\""},
        BadData{"numeric condition without threshold",
                R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "a"}],
                    "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x", "mode": "less"}]}]})",
                "needs a \"threshold\""},
        BadData{"negative blend", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": 1, "duration": -1}]})",
                "\"duration\" is seconds"},
        BadData{"clip of no length", R"({"clips": {"c": {"length": 0}}, "states": [{"name": "a", "clip": "c"}]})",
                "clips.c.length"},
        BadData{"clip shorter than the shortest", R"({"clips": {"c": {"length": 0.0001}}, "states": [{"name": "a", "clip": "c"}]})",
                "clips.c.length: a clip's length is at least 0.001 s, got 0.0001"},
        BadData{"key outside the clip",
                R"({"clips": {"c": {"length": 1, "bones": {"Hips": [{"t": 2, "euler": [0, 0, 0]}]}}}, "states": [{"name": "a"}]})",
                "lies outside the clip"},
        BadData{"key with both forms",
                R"({"clips": {"c": {"length": 1, "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0], "quat": [0, 0, 0, 1]}]}}}, "states": [{"name": "a"}]})",
                "clips.c.bones.Hips[0]: a key has either"},
        BadData{"zero quaternion",
                R"({"clips": {"c": {"length": 1, "bones": {"Hips": [{"t": 0, "quat": [0, 0, 0, 0]}]}}}, "states": [{"name": "a"}]})",
                "cannot be zero"},
        BadData{"event without operation", R"({"clips": {"c": {"length": 1, "events": [{"t": 0.5}]}}, "states": [{"name": "a"}]})",
                "clips.c.events[0]: an event needs the operation"},
        BadData{"event argument of an odd kind",
                R"({"clips": {"c": {"length": 1, "events": [{"t": 0.5, "call": "F", "arg": [1]}]}}, "states": [{"name": "a"}]})",
                "events[0].arg: an event argument"},
        BadData{"clip file without level data", R"({"clips": {"c": "clips/run.json"}, "states": [{"name": "a"}]})",
                "cannot be read here"}),
    [](const ::testing::TestParamInfo<BadData>& info) { return "case" + std::to_string(info.index); });

// The parser turns names into positions in the file's lists, and many checks below compare those
// positions. "Run" and "run" differ only in case and must stay two parameters.
TEST(AnimatorControllerData, ReadsNamesIntoIndices) {
  std::string error;
  auto c = AnimatorController::FromText(R"({
    // comments are allowed
    "parameters": [{"name": "Run", "type": "bool", "default": true}, {"name": "run", "type": "trigger"},
                   {"name": "speed", "type": "float", "default": 1.5}, {"name": "lane", "type": "int", "default": 2}],
    "clips": {"a": {"length": 2, "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0]}], "Head": [{"t": 0, "euler": [0, 0, 0]}]}},
              "b": {"bones": {"Head": [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.5, "euler": [0, 10, 0]}]}}},
    "defaultState": "B",
    "states": [{"name": "A", "clip": "a", "loop": true, "speed": 2, "speedParameter": "speed"}, {"name": "B", "clip": "b"}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 0.9, "duration": 0.25, "offset": 0.1},
                    {"from": "Any State", "to": "A", "conditions": [{"parameter": "run"}], "canTransitionToSelf": true}]
  })", "c.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->FindParameter("Run"), 0);
  EXPECT_EQ(c->FindParameter("run"), 1);
  EXPECT_EQ(c->Parameters()[0].defaultBool, true);
  EXPECT_EQ(c->Parameters()[2].defaultFloat, 1.5f);
  EXPECT_EQ(c->Parameters()[3].defaultInt, 2);
  // B is the second state, so this shows that the default is looked up by name and is not simply
  // the first state.
  EXPECT_EQ(c->DefaultState(), 1);
  // Clip a moves Hips and Head, and clip b moves Head again; the shared bone is listed once, which
  // gives 2 and not 3. The next check searches for Head, so the order of the bones stays free.
  EXPECT_EQ(c->Bones().size(), 2u);
  EXPECT_NE(std::find(c->Bones().begin(), c->Bones().end(), "Head"), c->Bones().end());
  // This is the clip's own length: neither the state's speed of 2 nor the speed parameter's
  // default of 1.5 shortens it.
  EXPECT_EQ(c->StateLength(0), 2);
  EXPECT_EQ(c->StateLength(1), 0.5f);  // no length: the last key's time
  EXPECT_EQ(c->States()[0].speedParameter, 2);
  // Only the transition from A is listed under A. The one from Any State goes into its own list as
  // index 1, although it leads to A.
  ASSERT_EQ(c->States()[0].transitions.size(), 1u);
  EXPECT_EQ(c->AnyStateTransitions(), std::vector<int>{1});
  const AnimatorTransition& t = c->Transitions()[0];
  EXPECT_TRUE(t.hasExitTime);
  EXPECT_EQ(t.exitTime, 0.9f);
  EXPECT_EQ(t.duration, 0.25f);
  // The condition gives no mode; for a trigger parameter it is read as Trigger.
  EXPECT_EQ(c->Transitions()[1].conditions[0].mode, ConditionMode::Trigger);
  // A state is also found by its name with the layer prefix.
  EXPECT_EQ(c->FindState("Base Layer.B"), 1);
}

// The clip is 2 s long but its keys sit at 0.5 and 1.5 s, which leaves a stretch at each end with
// a key on one side only. The second key is the quaternion for 90 degrees about Y, so one track
// mixes both key forms.
TEST(AnimationClipSampling, SlerpsBetweenKeysAndHoldsTheEnds) {
  std::string error;
  auto c = AnimatorController::FromText(R"({
    "clips": {"c": {"length": 2, "bones": {"Hips": [
      {"t": 0.5, "euler": [0, 0, 0]},
      {"t": 1.5, "quat": [0, 0.7071068, 0, 0.7071068]}
    ]}, "rootMotion": [{"t": 0, "position": [0, 0, 0]}, {"t": 2, "position": [0, 0, 4]}]}},
    "states": [{"name": "a", "clip": "c"}]
  })", "c.json", error);
  ASSERT_TRUE(c) << error;
  const AnimationClip& clip = c->Clips()[0];
  const BoneTrack& track = clip.tracks[0];
  struct Sample {
    float t, yaw;
  };
  // Between the keys the yaw grows 90 degrees in 1 s: at 1.25 s, 0.75 of the way, it is 67.5. At 0
  // and 2 s the nearest key's yaw holds.
  for (const Sample s : {Sample{0, 0}, Sample{0.5f, 0}, Sample{1, 45}, Sample{1.25f, 67.5f}, Sample{1.5f, 90}, Sample{2, 90}}) {
    EXPECT_NEAR(EulerFromQuat(clip.Sample(track, s.t)).y, s.yaw, 1e-3) << s.t;
  }
  // The root moves 4 along z in 2 s, so 2 per second: half a second gives 1.
  EXPECT_NEAR(clip.RootDelta(0.5, 1.0, false).z, 1, 1e-5);
  // From 1.5 to 4.5 is 3 s, hence 6 when looped; without looping only the 0.5 s up to the clip's
  // end counts, hence 1.
  EXPECT_NEAR(clip.RootDelta(1.5, 4.5, true).z, 6, 1e-4);  // one and a half passes, looped
  EXPECT_NEAR(clip.RootDelta(1.5, 4.5, false).z, 1, 1e-5);  // stops at the end
}

// Controllers named by Animators in level data, read through the level data with their clip files.
class ControllerFiles : public AnimWorld {
 protected:
  void Write(const std::string& path, const std::string& text) {
    const auto full = TempDir() / path;
    // An ofstream does not create directories, so they are made first. The stream is a temporary
    // that closes at the end of its statement, so the file is complete before Open reads it.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }
  // Call this after the files are written: it opens the folder, makes it the engine's scene source
  // and enters scene 0 of build.json at once.
  void Open() {
    std::string error;
    ASSERT_TRUE(levels.Open(TempDir().string(), error)) << error;
    engine.SetSceneSource(&levels);
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
  }
  LevelData levels;
};

TEST_F(ControllerFiles, AnimatorLoadsItsControllerAndClipFiles) {
  Write("build.json", R"({"scenes": ["scenes/one.json"]})");
  Write("scenes/one.json", R"({"objects": [
    {"name": "Runner", "components": [{"type": "Animator", "controller": "anim/runner.json", "speed": 2}],
     "children": [{"name": "Hips"}]},
    {"name": "Twin", "components": [{"type": "Animator", "controller": "anim/runner.json", "applyRootMotion": true}],
     "children": [{"name": "Hips"}]},
    {"name": "Bar", "components": [{"type": "MultiParentConstraint",
       "sources": [{"transform": "@Runner/Hips", "weight": 0}, {"transform": "@Twin"}]}]}
  ]})");
  Write("anim/runner.json", R"({
    "parameters": [{"name": "run", "type": "trigger"}],
    "clips": {"turn": "anim/clips/turn.json"},
    "defaultState": "idle",
    "states": [{"name": "idle"}, {"name": "Running", "clip": "turn", "loop": true}],
    "transitions": [{"from": "idle", "to": "Running", "conditions": [{"parameter": "run"}]}]
  })");
  Write("anim/clips/turn.json", R"({"length": 1, "bones": {"Hips": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1, "euler": [0, 90, 0]}]}})");
  Open();
  auto* runner = engine.FindByName("Runner")->GetComponent<Animator>();
  auto* twin = engine.FindByName("Twin")->GetComponent<Animator>();
  ASSERT_TRUE(runner && twin);
  EXPECT_EQ(runner->Controller(), twin->Controller());  // read once, shared
  EXPECT_EQ(runner->speed, 2);
  EXPECT_TRUE(twin->applyRootMotion);
  runner->SetTrigger("run");
  // The 15 frames after the first last 0.25 s, which at speed 2 is 0.5 s of the 1 s turn, hence 45
  // of its 90 degrees below.
  Step(16);  // one frame to enter, then 0.25 s at double speed
  EXPECT_EQ(runner->GetCurrentStateName(), "Running");
  EXPECT_NEAR(EulerFromQuat(engine.FindByName("Runner")->GetTransform().Find("Hips")->LocalRotation()).y, 45, 0.1);
  auto* bar = engine.FindByName("Bar")->GetComponent<MultiParentConstraint>();
  ASSERT_EQ(bar->SourceCount(), 2);
  EXPECT_EQ(bar->GetWeight(0), 0);
  // This source gave no weight, so 1 is the default; the explicit 0 of the other source must not
  // be replaced by it.
  EXPECT_EQ(bar->GetWeight(1), 1);
  EXPECT_EQ(bar->sources[1].transform.Get(), &engine.FindByName("Twin")->GetTransform());
  EXPECT_TRUE(errors.empty());
}

// A scene is not entered with a controller that cannot be read: it would start with animators that
// never move. Every controller it names is read before it is entered, a broken one once, and its
// error is logged once.
TEST_F(ControllerFiles, BrokenControllerKeepsTheSceneOut) {
  // The first file exists but its state names an unknown clip; the second is never written. The
  // error counts search for the path, so lines logged in the first pass do not count in the
  // second.
  for (const char* broken : {"anim/broken.json", "anim/missing.json"}) {
    Write("build.json", R"({"scenes": ["scenes/one.json"]})");
    Write("scenes/one.json", std::string(R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "controller": "anim/fine.json"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": ")") + broken + R"("}]}
    ]})");
    Write("anim/fine.json", R"({"states": [{"name": "idle"}]})");
    Write("anim/broken.json", R"({"states": [{"name": "idle", "clip": "nothing"}]})");
    std::string error;
    ASSERT_TRUE(levels.Open(TempDir().string(), error)) << error;
    engine.SetSceneSource(&levels);
    EXPECT_FALSE(engine.LoadSceneNow(0, error));
    EXPECT_NE(error.find("the animator of \"B\" has no controller"), std::string::npos) << error;
    EXPECT_NE(error.find(broken), std::string::npos) << error;
    EXPECT_EQ(engine.FindByName("B"), nullptr);
    EXPECT_FALSE(engine.LoadSceneNow(0, error));  // the failure is kept, not read again
    EXPECT_EQ(ErrorsMentioning(broken), 0) << "the caller that takes the error reports it";
    // Unlike LoadSceneNow, this call takes no error string, so the failure of the load that runs
    // in Step shows up in the log.
    engine.LoadScene(0);
    Step();
    EXPECT_EQ(ErrorsMentioning(broken), 1) << "a load in the frame logs it once, not the controller's reader too";
  }
}

}  // namespace
}  // namespace dash::test
