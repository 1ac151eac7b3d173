// Tweens: end values, easings, loops, time, kills, destroyed targets, shortest-path rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Runs tweens through whole engine frames and checks the values, completion counts and handle
// states they leave. A fixture test starts tweens with the static functions of Tweens, advances
// them with Frames, then reads the transform or captured variable back. The fixture's engine has a
// Tweens module and an empty live scene before the test body begins. The easing table works
// without an engine and calls Evaluate directly. Getters, setters and callbacks capture locals by
// reference, so those locals must outlive the last frame in which their tween can run.
constexpr float kTolerance = 1e-3f;

class TweenWorld : public test::TestWorld {
 protected:
  TweenWorld() {
    // The engine owns the module and this pointer only borrows it, so it is valid as long as the
    // engine lives. The module has to be there before the first tween starts: without one, a tween
    // call gives back an inactive handle, as the last test shows.
    tweens = &engine.AddModule(std::make_unique<Tweens>());
    EnterEmpty();
  }
  Transform& NewTransform(const std::string& name = "target") { return engine.CreateObject(name).GetTransform(); }
  // Frames of 1/60 s; the count is given in frames so that no test depends on float rounding
  // at an exact boundary.
  void Frames(int count) { Step(count); }

  Tweens* tweens = nullptr;
};

// Angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value of the dot product. Rounding can push that product just above 1, where
// acos gives NaN, hence the min. For the identity and a quarter turn the product is 0.7071, acos
// gives 45° and doubling gives 90.
float AngleTo(const Quat& a, const Quat& b) {
  return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// --- end values --------------------------------------------------------------------------------

struct EndCase {
  const char* name;
  std::function<Tween(Transform&, float& value, Color& colour)> start;
  // Asked twice for each case: it must be false halfway through and true after the end, so a
  // condition that already holds at the start values would fail the test.
  std::function<bool(const Transform&, float value, const Color& colour)> reached;
};

TEST_F(TweenWorld, EveryKindReachesItsEndValueAndEnds) {
  const Quat quarterTurn = QuatFromEuler({0, 90, 0});
  const std::vector<EndCase> cases = {
      {"LocalMove", [](Transform& t, float&, Color&) { return Tweens::LocalMove(t, {1, 2, 3}, 0.5f); },
       [](const Transform& t, float, const Color&) { return glm::distance(t.LocalPosition(), Vec3(1, 2, 3)) < kTolerance; }},
      {"LocalMoveX", [](Transform& t, float&, Color&) { return Tweens::LocalMoveX(t, -4, 0.5f); },
       [](const Transform& t, float, const Color&) { return glm::distance(t.LocalPosition(), Vec3(-4, 0, 0)) < kTolerance; }},
      {"Move", [](Transform& t, float&, Color&) { return Tweens::Move(t, {0, 5, 0}, 0.5f); },
       [](const Transform& t, float, const Color&) { return glm::distance(t.Position(), Vec3(0, 5, 0)) < kTolerance; }},
      {"LocalRotateEuler", [](Transform& t, float&, Color&) { return Tweens::LocalRotate(t, Vec3(0, 0, 44), 0.5f); },
       [](const Transform& t, float, const Color&) { return AngleTo(t.LocalRotation(), QuatFromEuler({0, 0, 44})) < 0.05f; }},
      {"Rotate", [&](Transform& t, float&, Color&) { return Tweens::Rotate(t, quarterTurn, 0.5f); },
       [&](const Transform& t, float, const Color&) { return AngleTo(t.Rotation(), quarterTurn) < 0.05f; }},
      {"LocalScale", [](Transform& t, float&, Color&) { return Tweens::LocalScale(t, Vec3(2), 0.5f); },
       [](const Transform& t, float, const Color&) { return glm::distance(t.LocalScale(), Vec3(2)) < kTolerance; }},
      {"Float",
       [](Transform&, float& v, Color&) { return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 7.0f, 0.5f); },
       [](const Transform&, float v, const Color&) { return std::fabs(v - 7) < kTolerance; }},
      {"Colour",
       [](Transform&, float&, Color& c) {
         return Tweens::To([&c] { return c; }, [&c](Color x) { c = x; }, Color{0, 0.5f, 1, 0}, 0.5f);
       },
       [](const Transform&, float, const Color& c) {
         return std::fabs(c.r) < kTolerance && std::fabs(c.g - 0.5f) < kTolerance && std::fabs(c.b - 1) < kTolerance &&
                std::fabs(c.a) < kTolerance;
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene, so each gets a fresh transform; otherwise it would start from
    // where the case before left it.
    Transform& t = NewTransform(c.name);
    float value = 0;
    Color colour;
    int completions = 0;
    Tween tween = c.start(t, value, colour).OnComplete([&] { ++completions; });
    // With the default OutQuad, half of the duration covers 0.75 of the way: LocalMoveX to -4
    // stands near -3, well outside the tolerance.
    Frames(15);  // a quarter of a second: on the way
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(c.reached(t, value, colour));
    // 35 frames in all are 0.583 s, five frames past the 0.5 s duration, so rounding in the summed
    // frame times cannot leave a tween unfinished.
    Frames(20);
    EXPECT_TRUE(c.reached(t, value, colour));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);
  }
  EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenWorld, ZeroDurationJumpsToTheEndAtTheNextAdvance) {
  Transform& t = NewTransform();
  Tween tween = Tweens::LocalMove(t, {3, 0, 0}, 0);
  EXPECT_EQ(t.LocalPosition().x, 0);  // nothing happens before step 9 of a frame
  // A single frame has to do both: write the end value and retire the tween.
  Frames(1);
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 3);
  EXPECT_FALSE(tween.IsActive());
}

// --- easings -----------------------------------------------------------------------------------

struct EaseCase {
  Ease ease;
  float atQuarter;
  float atHalf;
};

TEST(Ease, ValuesAtAQuarterAndAtHalfTime) {
  // Expected values follow from the curve formulas. InOutQuad at a quarter is 2 * 0.25² = 0.125;
  // OutExpo is 1 - 2^-2.5 = 0.8232. The Back curves leave the range 0 to 1 on purpose: InBack
  // first goes below 0 and OutBack overshoots to 1.0877, so results must not be clamped, only the
  // time.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.5f},           {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},       {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::InCubic, 0.015625f, 0.125f},    {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::InOutCubic, 0.0625f, 0.5f},     {Ease::InQuart, 0.00390625f, 0.0625f},
      {Ease::OutQuart, 0.68359375f, 0.9375f}, {Ease::InOutQuart, 0.03125f, 0.5f},
      {Ease::InSine, 0.0761205f, 0.2928932f}, {Ease::OutSine, 0.3826834f, 0.7071068f},
      {Ease::InOutSine, 0.1464466f, 0.5f},   {Ease::InExpo, 0.0055243f, 0.03125f},
      {Ease::OutExpo, 0.8232233f, 0.96875f}, {Ease::InOutExpo, 0.015625f, 0.5f},
      {Ease::InBack, -0.0641366f, -0.0876975f}, {Ease::OutBack, 0.8174097f, 1.0876975f},
      {Ease::InOutBack, -0.0996818f, 0.5f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    // The ends need a tighter tolerance than the middle. The plain formula of InExpo, 2^(10t -
    // 10), gives about 0.001 at time 0, so that curve has to treat its end as a special case to
    // pass.
    EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, -3), 0, 1e-6f);  // clamped
    EXPECT_NEAR(Evaluate(c.ease, 9), 1, 1e-6f);
  }
}

TEST_F(TweenWorld, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
  Transform& plain = NewTransform("plain");
  Transform& eased = NewTransform("eased");
  Tweens::LocalMoveX(plain, 1, 1);
  Tweens::LocalMoveX(eased, 1, 1).SetEase(Ease::InCubic);
  // Half of the 1 s duration: OutQuad gives 1 - 0.5² = 0.75 and InCubic gives 0.5³ = 0.125.
  Frames(30);
  EXPECT_NEAR(plain.LocalPosition().x, 0.75f, kTolerance);
  EXPECT_NEAR(eased.LocalPosition().x, 0.125f, kTolerance);
}

// --- loops -------------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  // Total number of plays, not of repeats after the first; -1 runs until killed, and 0 plays once.
  int loops;
  LoopType type;
  int frames;          // frames of 1/60 s with a 1 s linear tween from 0 to 1
  float expected;      // x after those frames
  bool stillActive;
  int completions;
};

TEST_F(TweenWorld, LoopsRestartOrComeBack) {
  // How the rows are worked out: 75 frames are 1.25 s, a quarter into the second play. Yoyo is
  // then on its way back at 1 - 0.25 = 0.75, while Restart began again and stands at 0.25. After
  // 675 frames, 11.25 s, eleven plays are over and the twelfth runs backward, again 0.75. Rows
  // that finish run five frames over, so that rounding cannot decide them.
  const LoopCase cases[] = {
      {"yoyo 2: out", 2, LoopType::Yoyo, 15, 0.25f, true, 0},
      {"yoyo 2: on the way back", 2, LoopType::Yoyo, 75, 0.75f, true, 0},
      {"yoyo 2: ends where it began", 2, LoopType::Yoyo, 125, 0.0f, false, 1},
      {"yoyo 3: ends at the end value", 3, LoopType::Yoyo, 185, 1.0f, false, 1},
      {"yoyo endless: eleventh play, forward", -1, LoopType::Yoyo, 615, 0.25f, true, 0},
      {"yoyo endless: twelfth play, back", -1, LoopType::Yoyo, 675, 0.75f, true, 0},
      {"restart 3: second play starts over", 3, LoopType::Restart, 75, 0.25f, true, 0},
      {"restart 3: ends at the end value", 3, LoopType::Restart, 185, 1.0f, false, 1},
      {"restart endless", -1, LoopType::Restart, 615, 0.25f, true, 0},
      {"loops 0 means once", 0, LoopType::Yoyo, 65, 1.0f, false, 1},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = NewTransform(c.name);
    int completions = 0;
    Tween tween = Tweens::LocalMoveX(t, 1, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
    Frames(c.frames);
    EXPECT_NEAR(t.LocalPosition().x, c.expected, 2e-3f);
    EXPECT_EQ(tween.IsActive(), c.stillActive);
    EXPECT_EQ(completions, c.completions);
    // Needed for the rows that stop midway. Their callback refers to this pass's completions
    // counter; left alive, a finite tween would finish during a later row and write to a variable
    // that no longer exists.
    tween.Kill();
  }
}

TEST_F(TweenWorld, YoyoBackwardPlayMirrorsTheEasingInTime) {
  Transform& t = NewTransform();
  // After 105 frames the way back is at 0.75 of its time. Mirrored, it shows InQuad(0.25) =
  // 0.0625, the same as on the way out. Easing the way back afresh would give 1 - InQuad(0.75) =
  // 0.4375 instead, which the check tells apart.
  Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(15);
  const float out = t.LocalPosition().x;  // InQuad(0.25)
  Frames(30 + 60);                        // 0.25 s before the end of the way back
  EXPECT_NEAR(t.LocalPosition().x, out, 2e-3f);
}

// --- time --------------------------------------------------------------------------------------

TEST_F(TweenWorld, UnscaledTweensRunUnderATimeScaleOfZero) {
  Transform& scaled = NewTransform("scaled");
  Transform& unscaled = NewTransform("unscaled");
  Tweens::LocalMoveX(scaled, 1, 0.5f);
  Tween realTime = Tweens::LocalMoveX(unscaled, 1, 0.5f).SetUpdate(true);
  engine.SetTimeScale(0);
  // 40 frames are 0.667 s of real time, enough for the 0.5 s unscaled tween to finish, while
  // scaled time has not moved at all.
  Frames(40);
  EXPECT_EQ(scaled.LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(unscaled.LocalPosition().x, 1);
  EXPECT_FALSE(realTime.IsActive());

  engine.SetTimeScale(2);  // scaled time runs twice as fast
  // 15 frames at double speed make 0.5 s, the whole duration of the scaled tween, which used up
  // none of it while time stood still.
  Frames(15);
  EXPECT_NEAR(scaled.LocalPosition().x, 1, kTolerance);
}

TEST_F(TweenWorld, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  Transform& t = NewTransform();
  Tween tween = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(20);
  EXPECT_EQ(t.LocalPosition().x, 0);
  t.SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
  // 60 frames in all: 0.5 s of delay and half of the 1 s tween. From the new start 4 to 10,
  // halfway is 7; a start value read at creation would give 5.
  Frames(10 + 30);                // delay over, then half of the tween
  EXPECT_NEAR(t.LocalPosition().x, 7, 0.01f);
  EXPECT_TRUE(tween.IsActive());
}

// --- killing -----------------------------------------------------------------------------------

TEST_F(TweenWorld, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  Transform& stopped = NewTransform("stopped");
  Transform& completed = NewTransform("completed");
  int stoppedCalls = 0, completedCalls = 0;
  Tween a = Tweens::LocalMoveX(stopped, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++stoppedCalls; });
  Tween b = Tweens::LocalMoveX(completed, 1, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completedCalls; });
  Frames(30);
  const float where = stopped.LocalPosition().x;
  a.Kill();
  // Completing means the end of all loops, not of the current play, and it calls OnComplete, which
  // a plain Kill does not.
  b.Kill(true);
  // Enough time for the stopped tween to reach 1 had the kill not taken effect.
  Frames(30);
  EXPECT_FLOAT_EQ(stopped.LocalPosition().x, where);
  EXPECT_NEAR(completed.LocalPosition().x, 0, kTolerance);  // an even yo-yo ends at the start
  EXPECT_EQ(stoppedCalls, 0);
  EXPECT_EQ(completedCalls, 1);
  EXPECT_FALSE(a.IsActive());
  a.Kill();  // stale handles are harmless
  // The setters of a stale handle must do nothing but still return a handle, or the chained call
  // would break.
  a.SetEase(Ease::InSine).SetLoops(3);
  EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenWorld, KillTweensOfATargetLeavesTheOthers) {
  GameObject& arrow = engine.CreateObject("arrow");
  GameObject& other = engine.CreateObject("other");
  float alpha = 1;
  Tweens::LocalRotate(arrow.GetTransform(), Vec3(0, 0, 44), 2).SetLoops(-1, LoopType::Yoyo);
  Tweens::LocalMoveX(arrow.GetTransform(), 3, 2);
  // A tween made from a getter and setter knows no object by itself. SetTarget ties it to one, so
  // that killing by object finds it and the object's destruction ends it.
  Tween fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 2).SetTarget(arrow);
  Tween elsewhere = Tweens::LocalMoveX(other.GetTransform(), 3, 2);
  Frames(10);

  EXPECT_EQ(Tweens::KillTweensOf(arrow.GetTransform()), 2);
  EXPECT_TRUE(fade.IsActive());  // linked to the object, not a tween of its transform
  // Only the fade is left to count, since the two transform tweens went with the call before.
  EXPECT_EQ(Tweens::KillTweensOf(arrow), 1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  const Vec3 frozen = arrow.GetTransform().LocalEulerAngles();
  Frames(10);
  // Exact comparison is right here: after the kill nothing may write the rotation, not even the
  // same angle with other rounding.
  EXPECT_EQ(arrow.GetTransform().LocalEulerAngles(), frozen);
  EXPECT_EQ(tweens->KillAll(), 1);
  EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenWorld, ATweenWhoseTargetIsDestroyedStopsSafely) {
  GameObject& doomed = engine.CreateObject("doomed");
  GameObject& panel = engine.CreateObject("panel");
  float alpha = 1;
  int completions = 0, writesAfterDestroy = 0;
  bool destroyed = false;
  Tween move = Tweens::LocalMove(doomed.GetTransform(), {5, 5, 5}, 1).OnComplete([&] { ++completions; });
  Tween fade = Tweens::To([&] { return alpha; },
                          [&](float v) {
                            alpha = v;
                            if (destroyed) ++writesAfterDestroy;
                          },
                          0.0f, 1)
                   .SetTarget(panel)
                   .OnComplete([&] { ++completions; });
  Frames(10);
  engine.Destroy(doomed);
  engine.Destroy(panel);
  Frames(1);  // the objects go at the end of this frame
  // Set only after the frame that removes the objects, because a write during that frame is still
  // allowed.
  destroyed = true;
  // 71 frames in all, past the 1 s duration, so a tween that had survived would have written and
  // completed by now.
  Frames(60);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(writesAfterDestroy, 0);
  EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenWorld, ReusedSlotsDoNotAnswerToOldHandles) {
  Transform& t = NewTransform();
  Tween first = Tweens::LocalMoveX(t, 1, 0.1f);
  Frames(10);
  // The test means something only once the first tween is over and its slot is free for the second
  // to take.
  ASSERT_FALSE(first.IsActive());
  Tween second = Tweens::LocalMoveX(t, 2, 1);
  first.Kill();
  // If the old handle reached the new tween, this would make it endless and the last check would
  // fail; the Kill above would show at once.
  first.SetLoops(-1);
  EXPECT_TRUE(second.IsActive());
  Frames(70);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenWorld, ACompletionCallbackCanStartTheNextTween) {
  Transform& t = NewTransform();
  Tween next;
  Tweens::LocalMoveX(t, 1, 0.25f).OnComplete([&] { next = Tweens::LocalMoveX(t, 0, 0.25f).SetEase(Ease::Linear); });
  int frames = 0;
  // Stops on the very frame in which the callback ran, so the position can be checked before the
  // new tween moves. About 15 frames are needed; the limit of 30 keeps a missing callback from
  // hanging the test.
  while (!next.IsActive() && frames < 30) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(next.IsActive());
  // Created during the advance of this frame: it starts moving in the next one.
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 1);
  Frames(16);
  EXPECT_NEAR(t.LocalPosition().x, 0, kTolerance);
  EXPECT_FALSE(next.IsActive());
}

// --- rotation and shake -------------------------------------------------------------------------

TEST_F(TweenWorld, RotationTakesTheShortestPath) {
  // 350° to 10° about z passes through 0°, never through 180°.
  Transform& t = NewTransform();
  t.SetLocalEulerAngles({0, 0, 350});
  Tweens::LocalRotate(t, Vec3(0, 0, 10), 1).SetEase(Ease::Linear);
  float largestTurnFromZero = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    largestTurnFromZero = std::max(largestTurnFromZero, AngleTo(t.LocalRotation(), Quat(1, 0, 0, 0)));
    // Frame 29 ends the 30th step, half of the time. The short way is 20° long, so its middle is
    // at 0°.
    if (frame == 29) {
      EXPECT_LT(AngleTo(t.LocalRotation(), Quat(1, 0, 0, 0)), 0.5f);
    }
  }
  // Both ends lie 10° from zero, so the short way never gets further away than that; the long way
  // would reach 180.
  EXPECT_LE(largestTurnFromZero, 10.05f);
  EXPECT_NEAR(t.LocalEulerAngles().z, 10, 0.05f);
}

TEST_F(TweenWorld, ScaleShakeStaysWithinItsStrengthAndReturnsExactly) {
  struct ShakeCase {
    const char* name;
    Vec3 strength;
    float randomness;
    bool fadeOut;
  };
  const ShakeCase cases[] = {
      {"uniform, random, fading", Vec3(1), 90, true},
      {"x only, no randomness", Vec3(0.5f, 0, 0), 0, false},
      {"per axis, wild", Vec3(0.2f, 0.4f, 0.8f), 180, true},
  };
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = NewTransform(c.name);
    t.SetLocalScale(Vec3(2, 3, 4));
    const Vec3 rest = t.LocalScale();
    Tween shake = Tweens::ShakeScale(t, 1, c.strength, 10, c.randomness, c.fadeOut);
    float largest = 0;
    // Stops one frame short of the 1 s duration, so each sample is taken while the shake still
    // runs.
    for (int frame = 0; frame < 59; ++frame) {
      Frames(1);
      const Vec3 offset = t.LocalScale() - rest;
      // The limit holds per axis: with strength (0.5, 0, 0), y and z may not move at all.
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(offset[axis]), c.strength[axis] + 1e-4f);
      largest = std::max(largest, glm::length(offset));
    }
    // Without this, a shake that never moved would pass the limits above.
    EXPECT_GT(largest, 0.25f * glm::length(c.strength));
    Frames(2);
    // Equal without tolerance: the end must put back the stored scale, not add a last small
    // offset.
    EXPECT_EQ(t.LocalScale(), rest);
    EXPECT_FALSE(shake.IsActive());
  }
}

TEST_F(TweenWorld, BadCallsAreIgnoredWithAClearError) {
  std::vector<std::string> errors;
  Log::SetObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Tween noSetter = Tweens::To([] { return 1.0f; }, nullptr, 0.0f, 1);
  EXPECT_FALSE(noSetter.IsActive());

  Engine bare;  // an engine without a Tweens module
  test::CodeScenes scenes;
  scenes.Add("bare", [](Scene&) {});
  bare.SetSceneSource(&scenes);
  std::string error;
  ASSERT_TRUE(bare.LoadSceneNow(0, error));
  Transform& orphan = bare.CreateObject("orphan").GetTransform();
  // The fixture's own engine does have a Tweens module, so the inactive handle also shows that a
  // tween is not handed to another engine than its transform's.
  Tween ignored = Tweens::LocalMove(orphan, Vec3(1), 1).SetLoops(-1);
  EXPECT_FALSE(ignored.IsActive());
  // The observer refers to the local errors list, so it has to be removed before that list goes
  // out of scope.
  Log::SetObserver(nullptr);
  EXPECT_GE(errors.size(), 1u);
  // Two bad calls were made, so more than two errors would mean that one of them was reported
  // repeatedly.
  EXPECT_LE(errors.size(), 2u);
}

}  // namespace
}  // namespace dash
