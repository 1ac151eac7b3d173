// The command line: every flag, and bad usage with its message.
#include <gtest/gtest.h>

#include "app/options.h"

namespace dash {
namespace {

// Feeds command lines to ParseOptions and checks either the fields it fills or the message it
// returns. Split turns a readable line into the argument list the parser takes, so a case can be
// written as it would be typed. Good lines are compared field by field, including defaults of
// flags left out; bad ones must return false with a message that contains the expected text. The
// help text is checked separately, by searching it for flag names.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> args;
  std::string word;
  // The added space ends the last word, which would otherwise never be pushed. Empty words are
  // dropped, so "--scene  3" with two spaces still gives "--scene" and "3". There is no quoting:
  // an argument with a space in it can't be written this way.
  for (char c : line + " ") {
    if (c == ' ') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return args;
}

TEST(Options, ReadsEveryFlag) {
  ProgramOptions o;
  std::string error;
  // Both ways of giving a value are mixed here: "--width 720" as two arguments and "--height=1280"
  // as one.
  ASSERT_TRUE(ParseOptions(Split("--headless --autoplay --autoplay-miss 0.25 --script s.txt --levels L "
                                 "--scene 3 --seconds 2.5 --frames 10 --data-dir D --seed 42 --trace - "
                                 "--at 1.5 --width 720 --height=1280 --fullscreen"),
                           o, error))
      << error;
  EXPECT_TRUE(o.headless && o.autoplay && o.fullscreen);
  EXPECT_FLOAT_EQ(o.autoplayMiss, 0.25f);
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.levelsDir, "L");
  EXPECT_EQ(o.scene, 3);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.dataDir, "D");
  EXPECT_EQ(o.seed, 42u);
  // A lone dash is accepted as a value, while a word such as --seconds in the same place is
  // refused as an option.
  EXPECT_EQ(o.traceFile, "-");
  EXPECT_DOUBLE_EQ(o.screenshotAt, 1.5);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_FALSE(o.fps);
  // Not on the line above, so this is the default; msaaGiven is what tells it apart from a 4 that
  // was typed.
  EXPECT_EQ(o.msaa, 4);
  EXPECT_FALSE(o.msaaGiven);  // a software renderer may then draw without

  // A second parse, because --fps and --render-scale are refused together with --headless.
  ProgramOptions windowed;
  ASSERT_TRUE(ParseOptions(Split("--fps --msaa 0 --render-scale 0.5"), windowed, error)) << error;
  EXPECT_TRUE(windowed.fps);
  EXPECT_EQ(windowed.msaa, 0);
  EXPECT_TRUE(windowed.msaaGiven);
  EXPECT_FLOAT_EQ(windowed.renderScale, 0.5f);
  // Zero lies outside the 0.25 to 1 the flag accepts, so it can't be confused with a scale that
  // was asked for.
  EXPECT_EQ(o.renderScale, 0);  // chosen by frame time
}

TEST(Options, BadUsageSaysWhatIsWrong) {
  const struct {
    // A std::string, unlike the message, because two rows build an argument of thousands of
    // characters.
    std::string line;
    const char* message;
  } cases[] = {
      {"--bogus", "unknown option --bogus"},
      {"stray", "unexpected argument \"stray\""},
      {"--scene", "--scene needs a value"},
      {"--scene -1", "--scene needs a build index (0 or more), got \"-1\""},
      {"--scene two", "--scene needs a build index"},
      {"--frames 0", "--frames needs a number of frames (1 or more)"},
      {"--seconds 0", "--seconds needs a number of seconds above 0"},
      {"--seconds nan", "--seconds needs a number of seconds above 0"},
      {"--seconds 1x", "--seconds needs a number of seconds above 0, got \"1x\""},
      {"--autoplay --autoplay-miss 1.5", "--autoplay-miss needs a probability from 0 to 1"},
      {"--autoplay-miss 0.5", "--autoplay-miss needs --autoplay"},
      {"--width 10", "--width needs a size in pixels (64 to 16384)"},
      {"--seed 99999999999999999999", "--seed needs a seed"},
      {"--headless=yes", "--headless takes no value"},
      {"--trace=", "--trace needs a file or -"},
      {"--headless --screenshot a.png", "--screenshot needs the window"},
      {"--headless --fps", "--fps needs the window"},
      {"--msaa 3", "--msaa needs 0, 2, 4 or 8, got \"3\""},
      {"--msaa 16", "--msaa needs 0, 2, 4 or 8, got \"16\""},
      {"--render-scale 0.1", "--render-scale needs a scale from 0.25 to 1"},
      {"--render-scale 2", "--render-scale needs a scale from 0.25 to 1"},
      {"--headless --render-scale 0.5", "--render-scale needs the window"},
      {"--replay r.rec --script s.txt", "--replay takes its input, seed and start scene from the recording; leave out --script"},
      {"--replay r.rec --autoplay", "leave out --autoplay"},
      {"--replay r.rec --seed 3", "leave out --seed"},
      {"--replay r.rec --scene 1", "leave out --scene"},
      {"--replay r.rec --record s.rec", "leave out --record"},
      {"--record=", "--record needs a file"},
      {"--levels --frames 2", "--levels needs a folder, got the option --frames"},
      {"--headless --trace --seconds 1", "--trace needs a file or -, got the option --seconds"},
      {"--data-dir --" + std::string(5000, 'x'), "--data-dir needs a folder, got the option --xxx"},
      {"--seconds " + std::string(5000, '9'), "got \"99999"},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so nothing set by one bad line can affect the next.
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(Split(c.line), o, error)) << c.line;
    // The message only has to contain the text, so a row may name just the part that matters. The
    // long --data-dir row relies on this: its "--xxx" matches the start of the shortened name.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " gave: " << error;
    EXPECT_LT(error.size(), 300u) << c.line;  // a huge argument is not quoted whole
  }
}

TEST(Options, HelpListsEveryFlag) {
  const std::string help = HelpText();
  for (const char* flag : {"--headless", "--autoplay", "--autoplay-miss", "--script", "--levels", "--scene", "--seconds",
                           "--frames", "--data-dir", "--seed", "--trace", "--screenshot", "--at", "--width", "--height",
                           "--fullscreen", "--fps", "--msaa", "--render-scale", "--help"}) {
    // The two spaces before and one after pin down a whole entry: "--autoplay" is not satisfied by
    // "--autoplay-miss", where a dash follows, nor by a mention in a sentence after a single
    // space.
    EXPECT_NE(help.find(std::string("  ") + flag + " "), std::string::npos) << flag;
  }
}

TEST(Options, CheckLevelsTakesAnOptionalFolder) {
  struct Case {
    const char* line;
    const char* folder;
  } cases[] = {
      {"--check-levels", ""},
      {"--check-levels L", "L"},
      {"--check-levels=L", "L"},
      {"--check-levels --levels L", "L"},
  };
  // In the last row the word after --check-levels is itself an option, so it is not taken as the
  // folder and --levels supplies L. With no folder at all the parse still succeeds, whereas
  // --scene without a value fails.
  for (const Case& c : cases) {
    ProgramOptions o;
    std::string error;
    ASSERT_TRUE(ParseOptions(Split(c.line), o, error)) << c.line << ": " << error;
    EXPECT_TRUE(o.checkLevels) << c.line;
    EXPECT_EQ(o.levelsDir, c.folder) << c.line;
  }
}

}  // namespace
}  // namespace dash
