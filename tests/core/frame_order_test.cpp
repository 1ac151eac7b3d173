// The order of the hooks across frames, scene loads, activation changes and physics steps, seen by
// a component that records what it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// One journal shared by the component hooks, the module stages and the routines, so that the order
// between these three kinds of call shows up as the order of its lines. It is global and outlives
// each fixture, so a test reads it by draining it: what an earlier step left behind would
// otherwise count as part of the next expectation.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  // Tests set this after AddComponent returns. In a scene builder that is early enough, because
  // Awake runs only once the builder is done; on an object already live, Awake runs inside
  // AddComponent and is noted under the default "r".
  std::string label = "r";
  void Note(const char* hook) { journal.push_back(label + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

REGISTER_COMPONENT(Recorder) { type.Field("label", &Recorder::label); }

// Records the module stages of the frame between the component hooks.
class StageRecorder : public EngineModule {
 public:
  void SampleInput(Engine&) override { journal.push_back("input"); }
  void PhysicsStep(Engine&, float) override { journal.push_back("physics"); }
  void PointerEvents(Engine&) override { journal.push_back("pointer"); }
  void AdvanceTweens(Engine&) override { journal.push_back("tweens"); }
  void AdvanceAnimation(Engine&) override { journal.push_back("animation"); }
  void Render(Engine&) override { journal.push_back("render"); }
};

// Two endless routines, each waiting before it writes, so starting them leaves no line. In the
// frame that runs Start, "routine.end" already appears, while "routine.next" first appears one
// frame later.
class RoutineRecorder : public Component {
 public:
  void Start() override {
    StartRoutine(Frames());
    StartRoutine(Ends());
  }
  Routine Frames() {
    for (;;) {
      co_await NextFrame{};
      journal.push_back("routine.next");
    }
  }
  Routine Ends() {
    for (;;) {
      co_await EndOfFrame{};
      journal.push_back("routine.end");
    }
  }
};

class FrameOrderTest : public test::TestWorld {
 protected:
  FrameOrderTest() {
    // Drops what the test before this one left in the global journal.
    journal.clear();
    engine.AddModule(std::make_unique<StageRecorder>());
  }
  // Hands over the lines and leaves the journal empty, so each call returns only what happened
  // since the last one.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  // The journal without the physics steps, for tests about everything else.
  std::vector<std::string> TakeWithoutPhysics() {
    // At 1/60 s a frame against steps of 0.02 s, some frames run a physics step and some run none,
    // which would make exact lists depend on how many frames came before. The physics lines are
    // lost, not put back: the whole journal is drained here too.
    std::vector<std::string> lines;
    for (std::string& line : Take()) {
      if (line != "physics" && line.find(".FixedUpdate") == std::string::npos) lines.push_back(std::move(line));
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(FrameOrderTest, SceneEntryRunsCreationThenActivationInFileOrder) {
  Enter([](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>().label = "a";
    GameObject& b = s.CreateObject("B");
    b.AddComponent<Recorder>().label = "b1";
    b.AddComponent<Recorder>().label = "b2";
    GameObject& hidden = s.CreateObject("Hidden");
    hidden.AddComponent<Recorder>().label = "h";
    hidden.SetActive(false);
  });
  // Each component gets its Awake and OnEnable as a pair before the next component's turn. Nothing
  // comes from "h": its object was switched off inside the builder, before activation ran.
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "b1.Awake", "b1.OnEnable", "b2.Awake", "b2.OnEnable"}));
}

TEST_F(FrameOrderTest, AFrameRunsItsStagesInOrder) {
  Enter([](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>().label = "a";
    s.CreateObject("R").AddComponent<RoutineRecorder>();
  });
  // Throws away the hooks of the scene's entry, leaving only the frame's own lines.
  Take();
  // 1/60 s: the first frame runs no physics step (0.0167 < 0.02).
  Step();
  EXPECT_EQ(Take(), (Lines{"input", "a.Start", "pointer", "a.Update", "tweens", "animation", "a.LateUpdate",
                           "render", "routine.end"}));
  // The second frame reaches 0.033 s: one physics step, and the next-frame routine resumes.
  Step();
  // 0.033 s less one step of 0.02 leaves 0.013 for later frames. FixedUpdate comes before the
  // module's physics stage, and a.Start does not come again.
  EXPECT_EQ(Take(), (Lines{"input", "a.FixedUpdate", "physics", "pointer", "a.Update", "routine.next", "tweens",
                           "animation", "a.LateUpdate", "render", "routine.end"}));
}

// A paused game's frame: the clock stands, input is sampled and the picture drawn; nothing else
// runs (no Start, physics, per-frame calls, routines, tweens or animation), and the game goes on
// where it stood.
TEST_F(FrameOrderTest, APausedFrameOnlySamplesInputAndDraws) {
  Enter([](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>().label = "a";
    s.CreateObject("R").AddComponent<RoutineRecorder>();
  });
  Take();
  engine.SetPaused(true);
  Step(3);
  EXPECT_EQ(Take(), (Lines{"input", "render", "input", "render", "input", "render"}));
  EXPECT_EQ(engine.GetTime().time, 0);
  engine.SetPaused(false);
  Step();
  // Start was held back through the pause and runs now. No physics line shows that the paused
  // frames added no time: four counted frames would make 0.067 s, enough for three steps.
  EXPECT_EQ(Take(), (Lines{"input", "a.Start", "pointer", "a.Update", "tweens", "animation", "a.LateUpdate",
                           "render", "routine.end"}));
}

TEST_F(FrameOrderTest, ASceneLoadAskedForBeforeAPauseWaitsForTheGameToGoOn) {
  Enter([](Scene&) {});
  const int first = engine.ActiveSceneIndex();
  const int next = codeScenes.Add("next", [](Scene&) {});
  engine.LoadScene(next);
  engine.SetPaused(true);
  Step(3);
  EXPECT_EQ(engine.ActiveSceneIndex(), first);
  engine.SetPaused(false);
  Step();
  EXPECT_EQ(engine.ActiveSceneIndex(), next);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowAccumulatedScaledTime) {
  Enter([](Scene& s) { s.CreateObject("A").AddComponent<Recorder>().label = "a"; });
  Step();
  Take();
  auto steps = [&] {
    int n = 0;
    for (const std::string& line : Take()) n += line == "a.FixedUpdate";
    return n;
  };
  // The cases share one accumulator, so their order matters. The last needs the 0.01 s kept
  // through the frozen case: 0.05 s alone would give two steps, not three.
  const struct {
    float frameSeconds;
    float timeScale;
    int steps;
  } cases[] = {
      {0.1f, 1, 5},     // 0.0167 + 0.1: five steps of 0.02, 0.0167 left over
      {1.0f, 1, 17},    // capped at 1/3 s: 0.0167 + 0.333 = 17 steps, 0.01 left
      {0.1f, 0, 0},     // frozen time runs no physics and keeps what was left
      {0.1f, 0.5f, 3},  // 0.01 + 0.05 scaled = 3 steps
  };
  for (const auto& c : cases) {
    engine.SetTimeScale(c.timeScale);
    Step(1, c.frameSeconds);
    EXPECT_EQ(steps(), c.steps) << c.frameSeconds << " s at scale " << c.timeScale;
  }
}

TEST_F(FrameOrderTest, ActivationChangesRunHooksOnTheWholeSubtree) {
  GameObject* parent = nullptr;
  Enter([&](Scene& s) {
    parent = &s.CreateObject("Parent");
    parent->AddComponent<Recorder>().label = "p";
    GameObject& child = s.CreateObject("Child", &parent->GetTransform());
    child.AddComponent<Recorder>().label = "c";
    GameObject& off = s.CreateObject("Off", &parent->GetTransform());
    off.AddComponent<Recorder>().label = "off";
    off.SetActive(false);
  });
  Step();
  Take();
  parent->SetActive(false);
  // The hooks run inside SetActive, with no frame needed, parent before child. "off" is silent
  // here and when the parent comes back, because it is inactive in its own right.
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  Step();
  EXPECT_EQ(TakeWithoutPhysics(), (Lines{"input", "pointer", "tweens", "animation", "render"}));
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));
  // The inactive child wakes up the first time it becomes active, and starts at the next frame.
  parent->GetTransform().GetChild(1)->GetGameObject().SetActive(true);
  EXPECT_EQ(Take(), (Lines{"off.Awake", "off.OnEnable"}));
  Step();
  const Lines frame = Take();
  // Start calls come straight after the input stage, before any physics, so index 1 holds whether
  // or not this frame has a physics step. The parent and first child started earlier and do not
  // start again.
  EXPECT_EQ(frame[1], "off.Start");
}

TEST_F(FrameOrderTest, DisablingAComponentStopsOnlyItsFrameCalls) {
  Recorder* recorder = nullptr;
  Enter([&](Scene& s) { recorder = &s.CreateObject("A").AddComponent<Recorder>(); });
  Step();
  Take();
  recorder->SetEnabled(false);
  recorder->SetEnabled(false);  // no second OnDisable
  Step();
  // OnDisable stands before "input" because SetEnabled ran it at once, before the frame began.
  EXPECT_EQ(TakeWithoutPhysics(), (Lines{"r.OnDisable", "input", "pointer", "tweens", "animation", "render"}));
  recorder->SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"r.OnEnable"}));
}

TEST_F(FrameOrderTest, SceneLoadHappensAtTheStartOfTheNextFrame) {
  const int first = codeScenes.Add("first", [](Scene& s) { s.CreateObject("A").AddComponent<Recorder>().label = "old"; });
  const int second = codeScenes.Add("second", [](Scene& s) { s.CreateObject("B").AddComponent<Recorder>().label = "new"; });
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(first, error));
  Step();
  Take();
  engine.LoadScene(second);
  EXPECT_EQ(engine.ActiveSceneIndex(), first);  // not yet
  Step();
  const Lines frame = TakeWithoutPhysics();
  // The old scene is fully torn down before the new one wakes, and both happen before input is
  // sampled. The new component still gets its Start and Update in this same frame.
  const Lines expected = {"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable", "input", "new.Start",
                          "pointer", "new.Update", "tweens", "animation", "new.LateUpdate", "render"};
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(engine.ActiveSceneIndex(), second);
}

TEST_F(FrameOrderTest, SurvivorsKeepRunningAcrossSceneLoads) {
  const int first = codeScenes.Add("first", [](Scene& s) { s.CreateObject("Keep").AddComponent<Recorder>().label = "keep"; });
  const int second = codeScenes.Add("second", [](Scene&) {});
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(first, error));
  engine.DontDestroyOnLoad(*engine.FindByName("Keep"));
  Step();
  engine.LoadScene(second);
  // Drained after the request but before the step, so the lines below cover the whole load.
  Take();
  Step();
  const Lines frame = Take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "keep.OnDestroy"), 0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "keep.Update"), 1);
  EXPECT_NE(engine.FindByName("Keep"), nullptr);
}

TEST_F(FrameOrderTest, DestroyedObjectsGoAtTheEndOfTheFrame) {
  GameObject* a = nullptr;
  Enter([&](Scene& s) {
    a = &s.CreateObject("A");
    a->AddComponent<Recorder>().label = "a";
    s.CreateObject("Child", &a->GetTransform()).AddComponent<Recorder>().label = "child";
  });
  Step();
  Take();
  Ref<GameObject> ref = a;
  engine.Destroy(*a);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  Step();
  const Lines frame = Take();
  // The last four lines are the destruction, after the render stage. The module's stages alone
  // write five lines a frame, so there are always four to take.
  const Lines tail(frame.end() - 4, frame.end());
  // The whole subtree is disabled before any of it is destroyed, parent first in both passes.
  EXPECT_EQ(tail, (Lines{"a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.FindByName("Child"), nullptr);
}

TEST_F(FrameOrderTest, ComponentsAddedDuringAFrameStartOnTheNext) {
  GameObject* a = nullptr;
  Enter([&](Scene& s) { a = &s.CreateObject("A"); });
  Step();
  Take();
  a->AddComponent<Recorder>();
  // The object is already active in a running scene, so both hooks run within AddComponent; only
  // Start waits for the next frame.
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  Step();
  EXPECT_EQ(Take()[1], "r.Start");
}

}  // namespace
}  // namespace dash
