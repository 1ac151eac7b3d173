// Input scripts: the parser's messages for bad lines (with their line numbers), the program's exit
// on a bad script, and scripted runs that tap a named button and drag a slider.
#include <algorithm>
#include <fstream>

#include "app/program.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/keys.h"
#include "engine/input/script_player.h"
#include "tests/ui/ui_world.h"

namespace dash::test {
namespace {

// Input script text is checked here in two ways: ParseInputScript turns it into steps or an error
// message that the tests compare, or the parsed script goes to a ScriptPlayer that feeds the input
// while frames are stepped. The table of bad scripts pins whole messages, so a change of wording
// in the parser fails it. The ScriptRun tests need an order: set the screen size, build the canvas
// and wire its elements, then Play, then step frames and read the input, the probe or the player.
// The last test goes through RunHeadless instead and checks the exit code and standard error.
struct BadScript {
  const char* text;
  const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NamesTheLine) {
  InputScript script;
  std::string error;
  // The file name is only a label for the messages here: no run.txt is written, and the name comes
  // back as the prefix of the error.
  EXPECT_FALSE(ParseInputScript(GetParam().text, "run.txt", script, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadScript{"soon tap 1 2", "run.txt:1: \"soon\" is not a time in seconds (lines are \"<seconds> <command> ...\")"},
        BadScript{"# warm-up\n\n1 jump 2 3", "run.txt:3: unknown command \"jump\" (expected tap, down, move, up, drag or key)"},
        BadScript{"1", "run.txt:1: missing command after the time (tap, down, move, up, drag or key)"},
        BadScript{"1 tap 5", "run.txt:1: missing y"},
        BadScript{"1 down x 5", "run.txt:1: \"x\" is not a number (x)"},
        BadScript{"1 move 5 nan", "run.txt:1: \"nan\" is not a number (y)"},
        BadScript{"1 tap 5 5 now", "run.txt:1: unexpected \"now\" (expected tap <x> <y> or tap @Name)"},
        BadScript{"1 up 1200 5", "run.txt:1: the point (1200, 5) is outside the reference screen (0 to 1080 by 0 to 1920)"},
        BadScript{"2 tap 1 1\n1 tap 1 1", "run.txt:2: the time 1 goes back before the previous line's 2"},
        BadScript{"-1 tap 1 1", "run.txt:1: the time -1 is before the start of the run"},
        BadScript{"1 tap @", "run.txt:1: tap @ needs the name of an interface element"},
        BadScript{"1 drag 1 1 2 2", "run.txt:1: missing duration"},
        BadScript{"1 drag 1 1 2 2 -0.5", "run.txt:1: the drag duration must be 0 or more seconds"},
        BadScript{"1 key", "run.txt:1: key needs a key name (for example \"space\" or \"a\")"},
        BadScript{"1 key warp", "run.txt:1: unknown key \"warp\""}));

TEST(Script, ParsesEveryCommand) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("# a comment\n"
                               "0.5 tap 540 300   # trailing comment\n"
                               "\n"
                               "1 tap @Begin Button\n"
                               "1 down 1 2\n1.5 move 3 4\n2 up 5 6\n"
                               "3 drag 10 20 30 40 0.25\n"
                               "4 key left shift\n",
                               "ok.txt", script, error))
      << error;
  // Nine lines of text give seven steps, since the comment and the empty line make none. The size
  // is asserted because the indexing below would otherwise run past the end.
  ASSERT_EQ(script.steps.size(), 7u);
  EXPECT_EQ(script.steps[0].command, ScriptCommand::Tap);
  EXPECT_EQ(script.steps[0].from, Vec2(540, 300));
  EXPECT_EQ(script.steps[0].line, 2);
  EXPECT_EQ(script.steps[1].command, ScriptCommand::TapElement);
  // An element name may hold spaces: it runs to the end of the line.
  EXPECT_EQ(script.steps[1].element, "Begin Button");
  EXPECT_EQ(script.steps[5].to, Vec2(30, 40));
  EXPECT_FLOAT_EQ(script.steps[5].duration, 0.25f);
  EXPECT_EQ(script.steps[6].key, KeyCodeFromName("left shift"));
}

class ScriptRun : public UiWorld {
 protected:
  // A failed ASSERT returns from this helper only, not from the test that called it, and player
  // then stays null.
  void Play(const std::string& text) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "play.txt", script, error)) << error;
    // The input takes the feeder by unique_ptr, so player is a plain pointer that does not own it.
    player = static_cast<ScriptPlayer*>(&input->AddFeeder(std::make_unique<ScriptPlayer>(std::move(script), ui)));
  }
  ScriptPlayer* player = nullptr;
};

TEST_F(ScriptRun, TapsANamedButton) {
  BuildCanvas();
  Wire(Element("Begin", {300, 1500}, {200, 100}).AddComponent<Button>().onClick, "begin");
  GameObject& later = engine.CreateObject("Later", &canvas->GetTransform());
  Wire(Element("Next", {800, 200}, {200, 100}, &later).AddComponent<Button>().onClick, "next");
  // "Next" is a child of this object, so it goes inactive with its parent although it was never
  // switched off itself.
  later.SetActive(false);
  Play("0.1 tap @Begin\n0.3 tap @Next\n");

  std::vector<std::string> errors;
  Log::SetEcho(false);
  Log::SetObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  RunFor(0.5f);
  // The observer captures the local errors by reference, so it has to be removed before the test
  // returns.
  Log::SetObserver(nullptr);
  Log::SetEcho(true);

  EXPECT_EQ(probe->Joined(), "begin");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "play.txt:2: tap @Next: no active interface element of that name; the tap is skipped");
  // A skipped tap still counts as done, so the script reaches its end.
  EXPECT_TRUE(player->Finished());
}

TEST_F(ScriptRun, TapIsDownOnOneFrameAndUpOnTheNext) {
  Play("0 tap 540 960\n");
  Step();
  EXPECT_TRUE(input->GetMouseButtonDown(0));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_TRUE(input->GetMouseButtonUp(0));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptRun, DragsASliderOnAHalfSizeScreen) {
  // Half of the 1080 by 1920 reference: the script's x of 140 lies at pixel 70 here. The drag
  // reaches the slider's ends only if the player scales its points.
  engine.SetScreenSize({540, 960});
  BuildCanvas();
  auto& slider = Element("Swing", {540, 400}, {800, 80}).AddComponent<Slider>();
  Wire(slider.onDrag, "drag");
  Wire(slider.onEndDrag, "end-drag");
  Wire(slider.onRelease, "release");
  Play("0.1 drag 140 400 940 400 0.5\n");  // reference pixels: the slider's whole width
  // Below any value the slider is expected to take, so the first comparison passes.
  float last = -1;
  bool rising = true;
  while (!player->Finished()) {
    Step();
    rising = rising && slider.Value() >= last;
    last = slider.Value();
  }
  Step();
  EXPECT_TRUE(rising);
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  const std::string heard = probe->Joined();
  // The leading space makes the match start at a whole word, and demands that something was heard
  // before the release.
  EXPECT_EQ(heard.substr(heard.size() - std::string(" release end-drag").size()), " release end-drag");
  EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "release"), 1);
  EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "end-drag"), 1);
  EXPECT_GE(std::count(probe->heard.begin(), probe->heard.end(), "drag"), 25);  // about one per frame for 0.5 s
}

TEST_F(ScriptRun, KeyIsPressedThenReleased) {
  Play("0 key escape\n");
  Step();
  EXPECT_TRUE(input->GetKeyDown("escape"));
  Step();
  EXPECT_TRUE(input->GetKeyUp("escape"));
}

TEST_F(TestWorld, ProgramStopsOnABadScriptBeforeRunning) {
  const std::string path = (TempDir() / "bad.txt").string();
  std::ofstream(path) << "0.5 tap 10 10\n1 tap @\n";
  ProgramOptions options;
  options.headless = true;
  options.scriptFile = path;
  options.levelsDir = (TempDir() / "no-levels").string();  // never reached
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunHeadless(options), kExitUsage);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dashcourse: " + path + ":2: tap @ needs the name of an interface element\n");

  options.scriptFile = (TempDir() / "missing.txt").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunHeadless(options), kExitUsage);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing.txt: cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace dash::test
