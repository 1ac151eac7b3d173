// Frame routines, delayed and continuous calls, and delayed invocation by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Steps an engine frame by frame and checks when its coroutines, timed calls and named calls run.
// Routines, frame callbacks and destroyed locals append to this one list, so an expected list
// fixes both what happened and in which order. The fixture makes one Runner, steps once so that it
// has started, and empties the list. A test then starts routines, calls Step, and drains the list
// with Take, which drops the frame callbacks' own lines. Timed and named calls are counted instead
// of listed.
std::vector<std::string> events;

// Notes its own destruction, to show that a cancelled routine's locals are destroyed.
struct Sentinel {
  std::string name;
  ~Sentinel() { events.push_back(name + " destroyed"); }
};

class Runner : public Component {
 public:
  RoutineHandle last;
  int pings = 0;

  void Update() override { events.push_back("update"); }
  void LateUpdate() override { events.push_back("late"); }

  // The name is taken by value because the coroutine outlives the call that made it; a reference
  // to a caller's temporary would dangle after the first wait.
  Routine WaitNext(std::string name) {
    // The braces build the Sentinel in place, so each run gives one "destroyed" line; a temporary
    // copy could add a second.
    Sentinel s{name};
    events.push_back(name + " begins");
    co_await NextFrame{};
    events.push_back(name + " next");
    co_await NextFrame{};
    events.push_back(name + " ends");
  }
  Routine WaitEnd(std::string name) {
    co_await EndOfFrame{};
    events.push_back(name + " end of frame");
  }
  Routine WaitFor(float seconds, std::string name) {
    co_await WaitSeconds{seconds};
    events.push_back(name + " after " + std::to_string(seconds));
  }
  Routine WaitRealtime(float seconds) {
    co_await WaitRealtimeSeconds{seconds};
    events.push_back("realtime done");
  }
  Routine Child(std::string name) {
    events.push_back(name + " child begins");
    co_await NextFrame{};
    co_await NextFrame{};
    events.push_back(name + " child ends");
  }
  Routine Parent() {
    events.push_back("parent begins");
    co_await Child("p");
    events.push_back("parent goes on");
  }
  // Stopping from inside cannot destroy a body that is still executing, so the line after
  // StopAllRoutines is written and the routine ends at its co_await.
  Routine StopsItself() {
    events.push_back("self begins");
    StopAllRoutines();
    events.push_back("self still runs to its wait");
    co_await NextFrame{};
    events.push_back("self never gets here");
  }
  Routine StopsOther(RoutineHandle other) {
    co_await NextFrame{};
    StopRoutine(other);
    events.push_back("stopped the other");
  }
  Routine StartsAnother() {
    events.push_back("outer before start");
    last = StartRoutine(WaitNext("inner"));
    events.push_back("outer after start");
    co_await NextFrame{};
  }
  Routine WaitsForOther(RoutineHandle other) {
    co_await WaitForRoutine{other};
    events.push_back("waited for the other");
  }
  void Ping() { ++pings; }
};

// Invoke looks the operation up by this string, so the name here and the one the tests pass must
// agree.
REGISTER_COMPONENT(Runner) { type.Operation("Ping", &Runner::Ping); }

class RoutineTest : public test::TestWorld {
 protected:
  RoutineTest() {
    // The list is global to the process, so lines from an earlier test, including those of its
    // teardown, are dropped first. The second clear removes what the starting frame wrote.
    events.clear();
    Enter([this](Scene& s) { runner = &s.CreateObject("Runner").AddComponent<Runner>(); });
    Step();  // started
    events.clear();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (auto& e : events) {
      if (e != "update" && e != "late") out.push_back(e);
    }
    events.clear();
    return out;
  }
  Runner* runner = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
  runner->StartRoutine(runner->WaitNext("a"));
  EXPECT_EQ(Take(), (Lines{"a begins"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"a next"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"a ends", "a destroyed"}));
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
  runner->StartRoutine(runner->WaitEnd("e"));
  runner->StartRoutine(runner->WaitNext("n"));
  // Drops "n begins". The check below reads events directly, because Take would remove the update
  // and late lines that mark the frame's phases.
  Take();
  Step();
  // next-frame waits resume after the frame calls (step 8); end of frame after LateUpdate (step 13)
  EXPECT_EQ(events, (Lines{"update", "n next", "late", "e end of frame"}));
}

TEST_F(RoutineTest, SecondsCountScaledTimeAndRealtimeIgnoresTheScale) {
  runner->StartRoutine(runner->WaitFor(0.5f, "half"));
  runner->StartRoutine(runner->WaitRealtime(0.5f));
  engine.SetTimeScale(0);
  // 40 frames of 1/60 s are 0.67 s of real time, past the 0.5 s wait, while scaled time stands
  // still. Afterwards 29 frames give 0.483 s and 31 give 0.517 s, so the check keeps a frame's
  // distance from the rounding at exactly 0.5 s.
  Step(40);
  EXPECT_EQ(Take(), (Lines{"realtime done"}));
  engine.SetTimeScale(1);
  Step(29);
  EXPECT_EQ(Take(), Lines{});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"half after 0.500000"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
  runner->StartRoutine(runner->WaitNext("a"));
  runner->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Lines{"a begins", "a next"}));
  runner->GetGameObject().SetActive(false);
  // No Step lies between the deactivation and this check: the routine's locals are destroyed
  // inside SetActive(false). Activating again does not revive it, or "a ends" would follow.
  EXPECT_EQ(Take(), (Lines{"a destroyed"}));
  runner->GetGameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  runner->GetGameObject().SetActive(false);
  // Calling WaitNext only creates the coroutine; its body waits for the scheduler to run it. A
  // refused start therefore builds no Sentinel, and no "destroyed" line appears either.
  const RoutineHandle h = runner->StartRoutine(runner->WaitNext("a"));
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(Take(), Lines{});  // it never began, and its frame is freed
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  runner->StartRoutine(runner->StopsItself());
  Step(2);
  EXPECT_EQ(Take(), (Lines{"self begins", "self still runs to its wait"}));
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(RoutineTest, ARoutineCanStopAnotherAndWaitForOne) {
  const RoutineHandle victim = runner->StartRoutine(runner->WaitNext("victim"));
  runner->StartRoutine(runner->WaitsForOther(victim));
  // The stopper is started after the victim, so the victim resumes first in the next frame; the
  // waiter goes on once the stopper has suspended.
  runner->StartRoutine(runner->StopsOther(victim));
  Take();
  Step();
  // The victim reaches its second wait, then the stopper destroys it inside StopRoutine, which is
  // why "victim destroyed" comes before "stopped the other". The waiter resumes in that same
  // frame.
  EXPECT_EQ(Take(), (Lines{"victim next", "victim destroyed", "stopped the other", "waited for the other"}));
  EXPECT_FALSE(engine.GetScheduler().IsRunning(victim));
}

TEST_F(RoutineTest, StartingFromInsideARoutineRunsTheNewOneWhenTheFirstSuspends) {
  runner->StartRoutine(runner->StartsAnother());
  EXPECT_EQ(Take(), (Lines{"outer before start", "outer after start", "inner begins"}));
  EXPECT_TRUE(engine.GetScheduler().IsRunning(runner->last));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  runner->StartRoutine(runner->Parent());
  EXPECT_EQ(Take(), (Lines{"parent begins", "p child begins"}));
  Step();
  // The child waits twice, so the first frame shows nothing. In the second the child ends and the
  // parent continues without losing another frame.
  EXPECT_EQ(Take(), Lines{});
  Step();
  EXPECT_EQ(Take(), (Lines{"p child ends", "parent goes on"}));
}

TEST_F(RoutineTest, StopAllEndsNestedRoutinesToo) {
  runner->StartRoutine(runner->Parent());
  runner->StopAllRoutines();
  Step(3);
  EXPECT_EQ(Take(), (Lines{"parent begins", "p child begins"}));
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerWhileSuspendedIsSafe) {
  runner->StartRoutine(runner->WaitNext("a"));
  engine.Destroy(runner->GetGameObject());
  Step();  // resumes once ("a next") then the object goes at the end of the frame
  // Two more frames would reach "a ends" if the routine had outlived its owner.
  Step(2);
  EXPECT_EQ(Take(), (Lines{"a begins", "a next", "a destroyed"}));
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(RoutineTest, DelayedAndContinuousCallsSurviveAStopAll) {
  int delayed = 0, continuous = 0;
  engine.GetScheduler().DelayedCall(0.1f, [&] { ++delayed; });
  engine.GetScheduler().ContinuousCall(0.1f, [&] { ++continuous; });
  runner->StopAllRoutines();
  runner->GetGameObject().SetActive(false);
  // Five frames are 0.083 s, short of the 0.1 s delay, and seven are 0.117 s. The sixth, where
  // rounding would decide, is not checked.
  Step(5);
  EXPECT_EQ(delayed, 0);
  Step(2);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(continuous, 5);  // every frame while less than 0.1 s have passed: 1/60 .. 5/60
  Step(10);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(continuous, 5);
}

TEST_F(RoutineTest, GuardedCallsAreSkippedOnceTheGuardIsGone) {
  int calls = 0;
  engine.GetScheduler().DelayedCall(0.05f, [&] { ++calls; }, {.guard = runner});
  engine.Destroy(runner->GetGameObject());
  // Ten frames are 0.167 s, well past the 0.05 s delay, so the zero count comes from the guard and
  // not from stopping too early.
  Step(10);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, InvokeByNameRunsTheOperationUnlessTheTargetIsDestroyed) {
  runner->Invoke("Ping", 0.1f);
  runner->StopAllRoutines();  // invocations are not routines
  Step(7);
  EXPECT_EQ(runner->pings, 1);

  runner->Invoke("Ping", 0.1f);
  runner->CancelInvoke();
  Step(7);
  EXPECT_EQ(runner->pings, 1);

  EXPECT_FALSE(engine.GetScheduler().InvokeLater(*runner, "NoSuchOperation", 0.1f));
  runner->Invoke("Ping", 0.1f);
  engine.Destroy(runner->GetGameObject());
  Step(10);
  // The call whose target is gone must also leave the queue, not merely be skipped.
  EXPECT_EQ(engine.GetScheduler().PendingCallCount(), 0);
}

TEST_F(RoutineTest, CallsAddedByACallRunFromTheNextPass) {
  int inner = 0;
  // A zero delay still waits for another pass; otherwise a call that kept adding itself would
  // never let the pass end.
  engine.GetScheduler().DelayedCall(0, [&] { engine.GetScheduler().DelayedCall(0, [&] { ++inner; }); });
  Step();
  EXPECT_EQ(inner, 0);
  Step();
  EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace dash
