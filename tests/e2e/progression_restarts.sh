#!/usr/bin/env bash
# The whole chain of levels with the app closed and opened again on the same data dir: the built-in
# player clears levels 1 and 2, the app closes as level 3 shows; it opens again at level 3 and plays
# on to level 6; from there through level 10 into the random levels; it is closed partway through
# a random level and opened there again, and plays two more random levels. After every opening, the
# level that comes up, the number it shows and the three progression keys in settings.json are as
# the progression rules say: the designed levels show their place in the chain (build index + 1),
# "lastLevel" names the level about to be played, the random phase ("StartLoadingRandomLevels")
# once entered stays, and its number ("lastLevelFakeName", 10 before the first draw) grows by one
# for every draw, a draw thrown away for being the level just played included, and is the number
# every level of the random phase shows (after a restart of the app or a respawn too).
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PYTHONPATH=$(dirname "${BASH_SOURCE[0]}") python3 - "$bin" "$tmp" <<'PY' || { echo "FAIL: see above"; exit 1; }
import json, os, sys
import trace_lines

binary, tmp = sys.argv[1], sys.argv[2]
data = os.path.join(tmp, "data")
problems = []
opened = 0
thrown_away = []  # draws equal to the level just played, (number, level)


def check(ok, what):
    if not ok:
        problems.append(what)
    return ok


def saved():
    path = os.path.join(data, "settings.json")
    return json.load(open(path)) if os.path.exists(path) else {}


def shown_levels(lines):
    """(build index, number shown) for every level shown, in order, respawns included."""
    shown, scene = [], None
    for l in lines:
        if l["kind"] == "scene":
            scene = l["index"]
        elif l["kind"] == "level":
            shown.append((scene, l["number"]))
    return shown


def open_app(stop, seed):
    """Opens the app on the data dir and lets the built-in player play until stop says."""
    global opened
    opened += 1
    args = [binary, "--headless", "--autoplay", "--seed", str(seed), "--data-dir", data,
            "--seconds", "2400", "--trace", "-"]
    lines, code = trace_lines.run(args, os.path.join(tmp, "open%d.jsonl" % opened), stop)
    check(code is None, "opening %d: the run ended by itself (exit %s) before the moment to close it" % (opened, code))
    errors = trace_lines.errors(lines)
    check(not errors, "opening %d: errors were logged: %s" % (opened, errors[:3]))
    return lines


def shown_at(index, count=1):
    """Stops once the level with build index `index` has shown its number `count` times."""
    return lambda line, lines: line["kind"] == "level" and sum(1 for s, _ in shown_levels(lines) if s == index) >= count


def first_shown(lines):
    """(build index, number shown) of the level the app comes up at: the first scene in which the
    runner moves (the first scene of the build hands over at once to a saved level)."""
    scene, number = None, None
    for l in lines:
        if l["kind"] == "scene":
            scene, number = l["index"], None
        elif l["kind"] == "level" and number is None:
            number = l["number"]
        elif l["kind"] == "runner":
            return scene, number
    return None, None


def keys(expected, when):
    now = saved()
    for key in ("lastLevel", "StartLoadingRandomLevels", "lastLevelFakeName"):
        check(now.get(key) == expected.get(key), "%s: %s is %s, expected %s" % (when, key, now.get(key), expected.get(key)))


def designed(lines, when):
    for scene, number in shown_levels(lines):
        check(number == scene + 1, "%s: level %d showed %s, not %d" % (when, scene, number, scene + 1))


def draws(lines):
    """The random phase's steps: for each, the scene it left, its draws as written (number,
    level), and the scene then entered with the number it showed."""
    steps, scene, pending = [], None, []
    for l in lines:
        if l["kind"] == "scene":
            if pending:
                steps.append({"from": scene, "draws": pending, "to": l["index"]})
                pending = []
            scene = l["index"]
        elif l["kind"] == "settings" and l["key"] == "lastLevelFakeName":
            pending.append([l["value"], None])
        elif l["kind"] == "settings" and l["key"] == "lastLevel" and pending and pending[-1][1] is None:
            pending[-1][1] = l["value"]
        elif l["kind"] == "level" and steps and "shown" not in steps[-1]:
            steps[-1]["shown"] = l["number"]
    return steps


def random_numbers(lines, number, when):
    """In the random phase every level shown, a restart's or a respawn's too, shows the number of
    the latest draw (`number` before the first in `lines`)."""
    on = number is not None
    for l in lines:
        if l["kind"] == "settings" and l["key"] == "StartLoadingRandomLevels":
            on = True
        elif l["kind"] == "settings" and l["key"] == "lastLevelFakeName":
            number = l["value"]
        elif l["kind"] == "level" and on:
            check(l["number"] == number, "%s: level shown at %.1f s showed %s, expected %s" % (when, l["t"], l["number"], number))


def random_steps(lines, number, when):
    """Checks every step of the random phase in `lines`, starting from the shown number `number`;
    returns the number shown at the end."""
    for step in draws(lines):
        for i, (drawn_number, level) in enumerate(step["draws"]):
            number += 1
            check(drawn_number == number, "%s: a draw saved the number %s, expected %d" % (when, drawn_number, number))
            check(level is not None and 1 <= level <= 8, "%s: a draw saved level %s, not one of 1 to 8" % (when, level))
            last = i == len(step["draws"]) - 1
            check((level == step["from"]) != last, "%s: from level %s the draws were %s" % (when, step["from"], step["draws"]))
        check(step["to"] == step["draws"][-1][1], "%s: drew %s but entered %s" % (when, step["draws"][-1][1], step["to"]))
        check(step.get("shown") == number, "%s: level %s showed %s, expected %d" % (when, step["to"], step.get("shown"), number))
        thrown_away.extend(step["draws"][:-1])
    return number


# First opening, nothing saved: level 1 shows 1, level 2 shows 2; closed as level 3 shows.
lines = open_app(shown_at(2), 1)
check(first_shown(lines) == (0, 1), "first opening: came up at %s, not level 1 showing 1" % (first_shown(lines),))
designed(lines, "first opening")
keys({"lastLevel": 2}, "closed at level 3")

# Opened again: level 3 (build index 2) comes up showing 3; played on until level 6 shows.
lines = open_app(shown_at(5), 2)
check(first_shown(lines) == (2, 3), "second opening: came up at %s, not level 3 showing 3" % (first_shown(lines),))
designed(lines, "second opening")
keys({"lastLevel": 5}, "closed at level 6")

# Opened at level 6, played through level 10 into the random phase: closed as the second random
# level shows (after two steps of the random phase).
def random_shown(count):
    """Stops once `count` levels of the random phase have shown their numbers."""
    return lambda line, lines: line["kind"] == "level" and len([s for s in draws(lines) if "shown" in s]) >= count
lines = open_app(random_shown(2), 3)
check(first_shown(lines) == (5, 6), "third opening: came up at %s, not level 6 showing 6" % (first_shown(lines),))
chain = []
for l in lines:
    if l["kind"] == "settings" and l["key"] == "StartLoadingRandomLevels":
        break
    chain.append(l)
designed(chain, "third opening, designed levels")
check([l["value"] for l in lines if l["kind"] == "settings" and l["key"] == "StartLoadingRandomLevels"] == [1],
      "third opening: the random phase was not entered once")
steps = draws(lines)
check(steps and steps[0]["from"] == 9, "the random phase did not start from level 10: %s" % steps[:1])
number = random_steps(lines, 10, "third opening")
random_numbers(lines, None, "third opening")
level = saved().get("lastLevel")
keys({"lastLevel": level, "StartLoadingRandomLevels": 1, "lastLevelFakeName": number}, "closed in the random phase")

# Opened in the random phase: the saved random level, showing the saved number; closed partway
# through it (ten seconds after the runner set off).
set_off = []
def partway(line, lines):
    if line["kind"] == "runner" and not set_off:
        set_off.append(line["t"])
    return bool(set_off) and line["t"] > set_off[0] + 10
lines = open_app(partway, 4)
check(first_shown(lines) == (level, number),
      "fourth opening: came up at %s, not the saved level %s showing %d" % (first_shown(lines), level, number))
check(not draws(lines), "fourth opening: a level was drawn before the close")
random_numbers(lines, number, "fourth opening")
keys({"lastLevel": level, "StartLoadingRandomLevels": 1, "lastLevelFakeName": number}, "closed partway through a random level")

# Opened there again: the same level and number; two more random levels, the number growing, and
# more until a draw has been thrown away (one in eight draws is the level just played).
def enough(line, lines):
    if line["kind"] != "level":
        return False
    steps = [s for s in draws(lines) if "shown" in s]
    return len(steps) >= 2 and (thrown_away or any(len(s["draws"]) > 1 for s in steps) or len(steps) >= 30)
lines = open_app(enough, 5)
check(first_shown(lines) == (level, number),
      "fifth opening: came up at %s, not the saved level %s showing %d" % (first_shown(lines), level, number))
random_numbers(lines, number, "fifth opening")
number = random_steps(lines, number, "fifth opening")
keys({"lastLevel": saved().get("lastLevel"), "StartLoadingRandomLevels": 1, "lastLevelFakeName": number}, "at the end")
check(number >= 13, "the shown number reached only %d after four random levels" % number)
check(thrown_away, "no draw was thrown away in %d random levels" % (number - 10))

for problem in problems:
    print("FAIL:", problem)
sys.exit(1 if problems else 0)
PY
echo ok
