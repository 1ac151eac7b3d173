/*
 * Turns the command line into a ProgramOptions and supplies the usage text that describes it.
 * ParseOptions walks the arguments once, left to right, and small lambdas made anew for each
 * argument fetch and check its value before the matching field is set. Rules that join several
 * options are tested after the walk, so the order of options on the command line does not matter
 * to them. The first problem ends the parse with false and one message in `error`; fields set
 * before that point keep their new values.
 */
#include "app/options.h"

#include "engine/core/parse_number.h"
#include "engine/core/quoted.h"

namespace dash {

// The pointer is to a string literal, so it stays valid for the whole run and must not be freed.
// Names, ranges and defaults in the text are written by hand: a limit changed in ParseOptions,
// such as 0.25 to 1 for --render-scale, has to be changed here too.
const char* HelpText() {
  // The text starts right after the opening parenthesis, so no blank line is printed first. A
  // closing parenthesis directly followed by a double quote would end the literal, so the help
  // must not contain that pair.
  return R"(Usage: dashcourse [options]

Runs the obstacle course at the saved level, in a window (or headless).

  --headless            run the frame loop without a window (exactly 1/60 s per frame)
  --autoplay            let the built-in player play: it looks at the interface on the screen
                        and taps what a player would (begin, retry, next); in the pipe it drags
                        left and right to keep the runner on it; it stops a timing arrow over
                        the green zone, presses a timed button while its timer runs, taps
                        the tap buttons fast, and on a rock wall taps the highest hold whose
                        reach ring is lit
  --autoplay-miss P     with --autoplay, miss a skill move with probability P (0 to 1): in the
                        pipe it lets the balance go for that crossing; it stops an arrow over a
                        red zone, lets a button's timer run out, stops tapping after a few
                        taps (and tries again if the button is still there 6 s later), or
                        jumps to a cracked hold or one out of reach
  --script FILE         feed timed input from FILE (lines "<seconds> tap|down|move|up <x> <y>",
                        "<seconds> tap @Name", "<seconds> drag <x1> <y1> <x2> <y2> <duration>",
                        "<seconds> key <name>", "#" comments)
  --levels DIR          read build.json and the scenes from DIR (default: the game's levels/)
  --scene N             start at build index N instead of the saved level
  --seconds S           stop after S seconds of game time
  --frames N            stop after N frames
  --data-dir DIR        keep settings and the analytics outbox in DIR
                        (default: $XDG_DATA_HOME/dashcourse, else ~/.local/share/dashcourse)
  --seed N              seed the random source (same seed and input, same headless run;
                        default: a new seed every run)
  --trace FILE|-        write JSON lines of scene loads, analytics events, vibrations, settings
                        writes and log lines to FILE ("-": standard output; a FIFO is refused,
                        pipe standard output instead); "level" lines
                        ("number") tell the level number shown at a level's start; "minigame"
                        lines ("name") tell each change of the obstacle in progress; "runner" lines
                        carry "event" (run, stop, death, reset, ragdoll, defeat, slideback,
                        respawn, win) and
                        "position", the runner's world position [x, y, z]; "sound" lines
                        ("name") tell each sound effect or music loop started (also headless,
                        where nothing is heard); "pause" lines ("paused": true or false) tell
                        when the window lost the focus and the game's clock stopped, and when it
                        went on
  --record FILE         write what this run needs to be replayed exactly to FILE: the seed, the
                        level data's identity, the saved settings, every frame's time step and
                        every input event (a bug report that reproduces itself)
  --replay FILE         play a recorded run back, headless or in a window, to the same trace;
                        the player's saved settings are not touched
  --screenshot FILE     save a PNG of the window to FILE at the time given by --at, then go on
                        (windowed runs only)
  --at S                when to take the screenshot, in seconds (default 0: the first frame)
  --width W             window width in pixels (default 540)
  --height H            window height in pixels (default 960)
  --fullscreen          open the window full screen (F11 switches in the window)
  --msaa N              multisample anti-aliasing with N samples per pixel: 0 (off), 2, 4 or 8;
                        without it 4, or none on a software renderer (which shades every sample)
                        (default 4; without driver support the window has none)
  --render-scale S      draw the 3D scene at S times the window's resolution (0.25 to 1) and
                        stretch it to the window, the interface still at full size; without
                        it the scale follows the measured frame time (1, 0.75 or 0.5; at
                        most 0.5 on a software renderer)
  --fps                 print frames per second and the 99th percentile of frame times to
                        stderr once a second, with the draw calls, triangles and the 3D
                        scene's resolution, and a summary at the end (windowed runs only)
  --check-levels [DIR]  load every scene of the build (DIR, else --levels, else the game's own
                        levels/) without entering it and list every problem, one a line, naming
                        the file, the object path and the field: the loader's errors, and design
                        checks (controllers listed in the level controller, respawn/start/end
                        points, entry panels, timing-arrow zones covering the swing with a success
                        zone, mini-game starts before entry volumes and ends after them, the
                        ladder's views, the camera's eight blend-list entries, "climbDone", a
                        "Plane"/"Ground" under crumbling holds, chase rings' hang points, failure
                        volumes wired, ground from the start to the finish); exit 0 when clean, 3
                        otherwise
  --help                show this text

In the window: Escape quits, R restarts the level, F11 switches full screen.
A headless run without --seconds or --frames goes on until the game quits (or SIGTERM/SIGINT).
Exit codes: 0 done, 1 done but the trace could not be written whole, 2 bad usage, 3 bad level data
(with --check-levels: problems found).
)";
}

// Expects `error` to be empty on entry, since the --msaa branch writes its own message only then.
// `o` is not reset here: options that are not given keep what the caller put there, and a repeated
// option overwrites its earlier value.
bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& o, std::string& error) {
  bool missGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only the double-dash form is split, at the first equals sign: "--trace=a=b" becomes the flag
    // "--trace" with the value "a=b". "--levels=" gives an inline value that is present but empty,
    // which the optional keeps apart from no inline value at all.
    if (flag.rfind("--", 0) == 0) {
      if (const size_t eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    // Fetches the option's value from after the equals sign, or else from the next argument. The
    // lambdas capture by reference, so they see this pass's flag and can move the loop's index.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      // Advancing `i` here consumes the argument; otherwise the loop would read the value again as
      // an option of its own.
      out = args[++i];
      return true;
    };
    // Refuses "--headless=1", and "--headless=" as well, because an empty inline value still
    // counts as one. Without this the text after the equals sign would be dropped silently.
    auto noValue = [&] {
      if (!inlineValue) return true;
      error = flag + " takes no value";
      return false;
    };
    // Both limits are inclusive. `out` may already hold a number when the range test fails, so
    // callers pass a scratch variable and copy it to `o` only on success.
    auto integer = [&](int64_t& out, int64_t min, int64_t max, const char* what) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInteger(text, out) || out < min || out > max) {
        error = flag + " needs " + what + ", got " + Quoted(text);
        return false;
      }
      return true;
    };
    // Works like integer(), but `minExclusive` also shuts out the lower limit itself: --seconds
    // refuses 0 while --at accepts it.
    auto number = [&](double& out, double min, double max, bool minExclusive, const char* what) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseNumber(text, out) || out < min || out > max || (minExclusive && out == min)) {
        error = flag + " needs " + what + ", got " + Quoted(text);
        return false;
      }
      return true;
    };
    // Only a leading double dash marks the next argument as an option, so a lone "-" still gets
    // through as a value, which --trace needs for standard output.
    auto path = [&](std::string& out, const char* what) {
      // "--levels --frames 2": the next option is not the folder ("--levels=--x" names one that is).
      if (!inlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0) {
        error = flag + " needs " + what + ", got the option " + Bounded(args[i + 1]);
        return false;
      }
      if (!value(out)) return false;
      // Reached by "--levels=" or by an empty argument from the shell; value() accepts both, so
      // the emptiness has to be caught here.
      if (out.empty()) {
        error = flag + " needs " + what;
        return false;
      }
      return true;
    };

    int64_t n = 0;
    double d = 0;
    // Parsing goes on after --help, so a bad option later on the line still makes the whole call
    // fail.
    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return false;
      o.help = true;
    } else if (flag == "--headless") {
      if (!noValue()) return false;
      o.headless = true;
    } else if (flag == "--autoplay") {
      if (!noValue()) return false;
      o.autoplay = true;
    } else if (flag == "--fullscreen") {
      if (!noValue()) return false;
      o.fullscreen = true;
    } else if (flag == "--fps") {
      if (!noValue()) return false;
      o.fps = true;
    } else if (flag == "--autoplay-miss") {
      if (!number(d, 0, 1, false, "a probability from 0 to 1")) return false;
      o.autoplayMiss = static_cast<float>(d);
      // Remembers that the option was given, because 0 is an accepted chance and the value alone
      // could not show it.
      missGiven = true;
    } else if (flag == "--script") {
      if (!path(o.scriptFile, "a file")) return false;
    } else if (flag == "--levels") {
      if (!path(o.levelsDir, "a folder")) return false;
    } else if (flag == "--check-levels") {
      // The folder is optional: a following argument that is not an option names it.
      o.checkLevels = true;
      // Here a single leading dash is enough to leave the next argument alone, unlike in path().
      // "--check-levels -h" therefore sets the check and then reads -h as an option. The folder
      // shares its field with --levels, so whichever names one last wins.
      if (inlineValue || (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)) {
        if (!path(o.levelsDir, "a folder")) return false;
      }
    } else if (flag == "--data-dir") {
      if (!path(o.dataDir, "a folder")) return false;
    } else if (flag == "--trace") {
      if (!path(o.traceFile, "a file or -")) return false;
    } else if (flag == "--record") {
      if (!path(o.recordFile, "a file")) return false;
    } else if (flag == "--replay") {
      if (!path(o.replayFile, "a file")) return false;
    } else if (flag == "--screenshot") {
      if (!path(o.screenshotFile, "a file")) return false;
    } else if (flag == "--scene") {
      if (!integer(n, 0, 100000, "a build index (0 or more)")) return false;
      o.scene = static_cast<int>(n);
    } else if (flag == "--frames") {
      if (!integer(n, 1, INT64_MAX, "a number of frames (1 or more)")) return false;
      o.frames = n;
    } else if (flag == "--seed") {
      // The value is parsed as signed, so seeds run from 0 to INT64_MAX and the cast to unsigned
      // cannot change them.
      if (!integer(n, 0, INT64_MAX, "a seed (0 or more)")) return false;
      o.seed = static_cast<uint64_t>(n);
    } else if (flag == "--msaa") {
      if (!integer(n, 0, 8, "0, 2, 4 or 8") || (n != 0 && n != 2 && n != 4 && n != 8)) {
        // Two failures meet here. For 9, integer() has already written its message and it is kept;
        // 3 lies within 0 to 8 and passes integer(), so the message is still empty and is made
        // here in similar wording.
        if (error.empty()) error = flag + " needs 0, 2, 4 or 8, got \"" + std::to_string(n) + "\"";
        return false;
      }
      o.msaa = static_cast<int>(n);
      // Lets later code tell an explicit "--msaa 4" from the default, which the help also gives as
      // 4.
      o.msaaGiven = true;
    } else if (flag == "--width" || flag == "--height") {
      if (!integer(n, 64, 16384, "a size in pixels (64 to 16384)")) return false;
      (flag == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else if (flag == "--seconds") {
      if (!number(d, 0, 1e9, true, "a number of seconds above 0")) return false;
      o.seconds = d;
    } else if (flag == "--render-scale") {
      if (!number(d, 0.25, 1, false, "a scale from 0.25 to 1")) return false;
      o.renderScale = static_cast<float>(d);
    } else if (flag == "--at") {
      if (!number(d, 0, 1e9, false, "a time in seconds (0 or more)")) return false;
      o.screenshotAt = d;
    } else {
      // By now any inline value has been cut off, so "--bogus=3" is reported as "--bogus". A stray
      // word after an option without a value, as in "--headless yes", ends up here as an
      // unexpected argument.
      error = flag.rfind("-", 0) == 0 ? "unknown option " + Bounded(flag) : "unexpected argument " + Quoted(flag);
      return false;
    }
  }
  // Tested after the loop so that "--autoplay-miss 0.2 --autoplay" works as well as the reverse
  // order.
  if (missGiven && !o.autoplay) {
    error = "--autoplay-miss needs --autoplay";
    return false;
  }
  if (o.fps && o.headless) {
    error = "--fps needs the window (leave out --headless)";
    return false;
  }
  if (!o.replayFile.empty()) {
    // The recording holds the run's input, seed and start: nothing else may add to them.
    const char* clash = !o.scriptFile.empty() ? "--script" : o.autoplay ? "--autoplay" : o.seed ? "--seed"
                        : o.scene ? "--scene" : !o.recordFile.empty() ? "--record" : nullptr;
    // Only the first clash is named, in the order of the chain above: with both --script and
    // --record given, the message speaks of --script, and --record comes up on the next try.
    if (clash) {
      error = std::string("--replay takes its input, seed and start scene from the recording; leave out ") + clash;
      return false;
    }
  }
  // Accepted scales start at 0.25, so a scale that was given always satisfies the first half of
  // this test.
  if (o.renderScale > 0 && o.headless) {
    error = "--render-scale needs the window (leave out --headless)";
    return false;
  }
  if (!o.screenshotFile.empty() && o.headless) {
    error = "--screenshot needs the window (leave out --headless)";
    return false;
  }
  return true;
}

}  // namespace dash
