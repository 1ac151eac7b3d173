// The pause of a window that lost the focus: the clock stands and the game does not run (per-frame
// calls, routines, tweens, physics, interface events) until the focus comes back or the player
// presses something; that press is not a game tap. A run that never loses the focus never pauses.
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "engine/tween/tweens.h"
#include "tests/ui/ui_world.h"

namespace dash::test {
namespace {

// Counts what the game does: its per-frame and physics-step calls, a routine's frames and seconds.
class Busy : public Component {
 public:
  int updates = 0, fixedUpdates = 0, routineFrames = 0, realSecondsWaited = 0;
  void Start() override {
    StartRoutine(EveryFrame());
    StartRoutine(EveryRealSecond());
  }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      ++routineFrames;
    }
  }
  Routine EveryRealSecond() {
    for (;;) {
      co_await WaitRealtimeSeconds{1};
      ++realSecondsWaited;
    }
  }
};

class FocusPause : public UiWorld {
 protected:
  void SetUp() override {
    engine.AddModule(std::make_unique<Tweens>());
    std::string error;
    ASSERT_TRUE(engine.GetTrace().Open((TempDir() / "trace.jsonl").string(), error)) << error;
    BuildCanvas();
    busy = &engine.CreateObject("Busy").AddComponent<Busy>();
    mover = &engine.CreateObject("Mover").GetTransform();
    Tweens::LocalMove(*mover, {10, 0, 0}, 10).SetUpdate(true);  // on unscaled time
    Wire(Element("Go", {540, 960}, {400, 200}).AddComponent<Button>().onClick, "click");
    Step(10);
  }

  struct Snapshot {
    double time, unscaledTime;
    int updates, fixedUpdates, routineFrames, realSecondsWaited;
    float moved;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Now() const {
    const Time& t = engine.GetTime();
    return {t.time, t.unscaledTime, busy->updates, busy->fixedUpdates, busy->routineFrames, busy->realSecondsWaited,
            mover->LocalPosition().x};
  }
  void LoseFocus() {
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    input->Queue(lost);
  }
  void Tap(Vec2 reference) {
    input->PointerDown(Screen(reference));
    input->PointerUp(Screen(reference));
  }
  std::vector<bool> PauseLines() {
    std::vector<bool> lines;
    std::ifstream in(TempDir() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      if (j["kind"] == "pause") lines.push_back(j["paused"].get<bool>());
    }
    return lines;
  }

  Busy* busy = nullptr;
  Transform* mover = nullptr;
};

TEST_F(FocusPause, TheClockStandsUntilATapThatIsNoGameTap) {
  LoseFocus();
  Step();  // the frame of the loss runs to its end
  EXPECT_TRUE(engine.Paused());
  EXPECT_FALSE(engine.GetTime().paused);
  const Snapshot before = Now();

  Step(5 * 60);  // five seconds away
  EXPECT_TRUE(engine.GetTime().paused);
  EXPECT_EQ(Now(), before) << "time, updates, physics steps, routines and unscaled tweens all stand";
  EXPECT_EQ(engine.GetTime().deltaTime, 0);
  EXPECT_EQ(engine.GetTime().unscaledDeltaTime, 0);

  Tap({540, 960});  // on the button: the way back, not a click
  Step();
  EXPECT_TRUE(engine.GetTime().paused) << "the frame of the tap is still paused";
  EXPECT_FALSE(engine.Paused());
  EXPECT_EQ(Now(), before);
  Step();
  EXPECT_FALSE(engine.GetTime().paused);
  EXPECT_NEAR(engine.GetTime().time - before.time, kFrame, 1e-6);
  EXPECT_EQ(busy->updates, before.updates + 1);
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_EQ(probe->Joined(), "") << "the tap that went on was not delivered";

  Tap({540, 960});
  Step();
  EXPECT_EQ(probe->Joined(), "click") << "the next tap is a game tap";
  EXPECT_EQ(PauseLines(), (std::vector<bool>{true, false}));
}

// Every way back lets the game go on from the frame after; none is seen by the game.
TEST_F(FocusPause, WaysBack) {
  struct Case {
    const char* what;
    std::function<void(Input&)> events;  // in a paused frame
  };
  const Vec2 button = Screen({540, 960});
  const Case cases[] = {
      {"the focus comes back", [](Input& in) {
         InputEvent back;
         back.type = InputEvent::Type::FocusGained;
         in.Queue(back);
       }},
      {"a mouse click", [&](Input& in) { in.PointerDown(button); in.PointerUp(button); }},
      {"a mouse press held on", [&](Input& in) { in.PointerDown(button); }},
      {"a finger tapping twice", [&](Input& in) {
         for (int i = 0; i < 2; ++i) {
           in.TouchDown(3, button);
           in.TouchUp(3, button);
         }
       }},
      {"a key", [](Input& in) { in.KeyPress("space"); }},
      {"the focus back with a click", [&](Input& in) {
         InputEvent back;
         back.type = InputEvent::Type::FocusGained;
         in.Queue(back);
         in.PointerDown(button);
         in.PointerUp(button);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input->SetTouchScreen(false);
    LoseFocus();
    Step(2);
    ASSERT_TRUE(engine.GetTime().paused);
    const int updates = busy->updates;
    c.events(*input);
    Step();
    EXPECT_TRUE(engine.GetTime().paused);
    Step();
    EXPECT_FALSE(engine.GetTime().paused);
    EXPECT_EQ(busy->updates, updates + 1);
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_FALSE(input->GetMouseButton(0) || input->GetMouseButtonDown(0) || input->GetKey("space"));
    // Its release, later, is nothing to the game either.
    input->PointerUp(button);
    input->KeyRelease("space");
    Step();
    EXPECT_FALSE(input->GetMouseButtonUp(0) || input->GetKeyUp("space"));
    EXPECT_EQ(probe->Joined(), "");
  }
}

// A press queued behind the focus loss in the frame of the loss: the game has not stopped yet, so
// the press counts and the pause is called off.
TEST_F(FocusPause, APressInTheFrameOfTheLossCallsThePauseOff) {
  LoseFocus();
  Tap({540, 960});
  Step(2);
  EXPECT_FALSE(engine.Paused());
  EXPECT_FALSE(engine.GetTime().paused);
  EXPECT_EQ(probe->Joined(), "click");
  EXPECT_TRUE(PauseLines().empty());
}

// Input without focus events, however busy, never pauses the game (a headless run, a script, the
// built-in player).
TEST_F(FocusPause, WithoutAFocusLossTheGameNeverPauses) {
  for (int frame = 0; frame < 120; ++frame) {
    Tap({540, 960});
    input->KeyPress("space");
    Step();
    input->KeyRelease("space");
    EXPECT_FALSE(engine.GetTime().paused);
  }
  EXPECT_TRUE(PauseLines().empty());
}

}  // namespace
}  // namespace dash::test
