"""The built-in player missing some of its moves, level by level: every obstacle kind of the ten
levels fails at least once, each the way that obstacle fails, and every level is still cleared.

Each run plays one level headless from a fresh data dir and stops as soon as the next level is
entered. The kinds to expect come from a clean run of each level (its "minigame" lines), so the
test follows the levels as they grow.

Usage: miss_rate.py BIN TMPDIR [LEVELS_DIR]"""
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import trace_lines

LEVELS = range(10)
MISS = 0.35            # fails now and then, yet every level is cleared
SEEDS = (1, 2, 3)      # each level adds 100 times its index: no two levels miss the same moves
CLEAN_BUDGET = 300     # seconds of game time for a clean level (splash and all)
MISS_BUDGET = 900      # a run with misses: a stuck level shows as not cleared
# A kind that failed in none of the runs above gets runs at a higher rate in a level holding it.
HIGH_MISS = 0.7
HIGH_SEEDS = (4, 5, 6, 7)

# How each obstacle kind's failures show in the trace:
#   slideback - the runner slides back down the tapping ramp to its foot; no report, no reload
#   reset     - the runner dies in the course and is put back within the scene (no reload)
#   ragdoll   - the runner falls as a ragdoll; the level reloads and the run starts again there
#   defeat    - the defeat plays and the level reloads 2 s later by itself
#   reload    - a fall into a failure volume reloads the level at the obstacle
WAYS = {
    # the first two levels' ramp: stopping the taps lets the runner slide back to rampStartPos
    ("ramp", "first"): {"slideback"},
    # the later ramps: the climb controller drops the runner once the bar falls below its best
    ("ramp", "later"): {"ragdoll"},
    # off the pipe: a dead zone, the runner's death and reset at the course start
    ("pipe", None): {"reset"},
    # a missed hop or dismount drops the runner on the ladder's floor: death, reset at its spawn point
    ("salmon", None): {"reset"},
    # a missed ring drops the runner into the pit: death, reset at the swing's respawn point
    ("swingJump", None): {"reset"},
    # a missed start, a jump out of reach or a crumbling hold: death, reset at the wall's respawn point
    ("rockClimb", None): {"reset"},
    # the four timed-button obstacles: a missed gate or button drops the runner as a ragdoll
    ("boxJump", None): {"ragdoll"},
    ("stairClimb", None): {"ragdoll"},
    ("spiderWall", None): {"ragdoll"},
    ("sideWall", None): {"ragdoll"},
    # the board task: a missed gate or a deadline passed unfinished is a defeat
    ("broadway", None): {"defeat"},
    # the swing chase: a missed gate is a defeat; a missed ring falls into a volume that reloads
    ("swingChase", None): {"defeat", "reload"},
    # between obstacles (a fall off the course): either, as the volume there says
    ("none", None): {"reset", "reload"},
}
DEFEAT_RELOAD_SECONDS = 2.0
# The timed-button obstacles restart at their own respawn point (outside the first level, which
# starts again from its start): a few metres before the place where the runner stopped at the gate.
TIMED_BUTTONS = ("boxJump", "stairClimb", "spiderWall", "sideWall")
RESPAWN_BEFORE_GATE = 10.0
LEVELS_DIR = sys.argv[3] if len(sys.argv) > 3 else None  # the game's own levels by default


def expected_ways(kind, scene):
    if kind == "ramp":
        return WAYS[("ramp", "first" if scene in (0, 1) else "later")]
    return WAYS.get((kind, None), set())


def play(binary, tmp, scene, seed, miss, budget, until=None):
    """The trace lines of one level, from the start to the first entry into another scene, or
    until until(lines) holds (asked at every runner or scene line)."""
    name = "s%d-seed%d-miss%s" % (scene, seed, miss)
    cmd = [binary, "--headless", "--autoplay", "--seed", str(seed), "--scene", str(scene),
           "--data-dir", os.path.join(tmp, name), "--seconds", str(budget), "--trace", "-"]
    if miss:
        cmd += ["--autoplay-miss", str(miss)]
    if LEVELS_DIR:
        cmd += ["--levels", LEVELS_DIR]

    def stop(line, lines):
        if line["kind"] == "scene" and line["index"] != scene:
            return True
        return until is not None and line["kind"] in ("runner", "scene") and until(lines)

    lines, code = trace_lines.run(cmd, os.path.join(tmp, name + ".jsonl"), stop)
    if lines and lines[-1]["kind"] == "scene" and lines[-1]["index"] != scene:
        lines.pop()
    return {"name": name, "scene": scene, "lines": lines, "crashed": code not in (None, 0), "code": code}


def kinds_of(lines):
    return sorted({l["name"] for l in lines if l["kind"] == "minigame" and l["name"] != "none"})


def cleared(lines):
    return any(l["kind"] == "runner" and l["event"] == "win" for l in lines)


def failures(lines, scene):
    """Every failure of the run as (kind, way, t, problem): the way read from what followed it."""
    found, current, opened, fails_since_change, entered, start = [], "none", None, 0, 0, None
    gate = None  # where the runner stopped at the current timed-button obstacle's gate
    restarted = None  # the last failure that reloaded the level, until the run starts again

    def close(way, problem=None):
        nonlocal opened
        found.append([opened["kind"], way, opened["t"], problem, opened.get("gate")])
        opened = None

    def behind(place, failure, what):
        """The run goes on from behind the place of the failure (respawn points lie before their
        obstacles), or the failure's entry gets the problem."""
        entry, fell_at = failure
        if fell_at is not None and place[2] > fell_at[2] + 0.1 and entry[3] is None:
            entry[3] = "%s at z %.1f, past where the runner failed (z %.1f)" % (what, place[2], fell_at[2])

    for l in lines:
        kind = l["kind"]
        if kind == "minigame":
            current, fails_since_change, gate = l["name"], 0, None
        elif kind == "analytics" and l.get("service") == "progress" and l.get("status") == "fail":
            fails_since_change += 1
        elif kind == "scene":
            entered += 1
            if entered == 1:
                continue
            where = opened.get("at") if opened else None
            if opened is None:
                opened = {"kind": current, "way": "reload", "t": l["t"]}
                close("reload")
            elif opened["way"] == "ragdoll":
                close("ragdoll")
            elif opened["way"] == "defeat":
                late = l["t"] - opened["t"]
                close("defeat", None if abs(late - DEFEAT_RELOAD_SECONDS) < 0.1 else
                      "the level reloaded %.2f s after the defeat, not 2 s" % late)
            else:
                close(opened["way"], "the level reloaded after a %s" % opened["way"])
            restarted = (found[-1], where)
        elif kind == "runner":
            event = l["event"]
            if event in ("ragdoll", "defeat", "death"):
                if opened is not None and opened["way"] == event:
                    continue  # one failure reported twice (a second timer running out)
                if opened is not None:
                    close(opened["way"], "a %s came before the %s was resolved" % (event, opened["way"]))
                opened = {"kind": current, "way": event, "t": l["t"], "at": l["position"], "gate": gate}
            elif event == "stop" and current in TIMED_BUTTONS and gate is None:
                gate = l["position"]
            elif event == "run" and start is None:
                start = l["position"]
            elif event == "respawn" and restarted:
                behind(l["position"], restarted, "the respawn")
                failure, _ = restarted
                at_gate = failure[4] if len(failure) > 4 else None
                if (failure[0] in TIMED_BUTTONS and at_gate is not None and failure[3] is None
                        and not at_gate[2] - RESPAWN_BEFORE_GATE <= l["position"][2] <= at_gate[2]):
                    failure[3] = "restarted at z %.1f, not at the obstacle's respawn point (its gate at z %.1f)" % (
                        l["position"][2], at_gate[2])
                restarted = None
            elif event == "run" and restarted and scene == 0:
                # The first level has no respawn: its begin panel starts the run from the start.
                if abs(l["position"][2] - start[2]) > 0.1 and restarted[0][3] is None:
                    restarted[0][3] = "the first level ran on from z %.1f, not from its start" % l["position"][2]
                restarted = None
            elif event == "reset":
                if opened is not None and opened["way"] == "death":
                    z, problem = l["position"][2], None
                    if opened["kind"] == "pipe" and start is not None and z > start[2]:
                        # Off the pipe, the run starts again from the course start, behind the
                        # runner's place at the level's start.
                        problem = "the runner was put back at z %.1f, past the course start (z %.1f)" % (z, start[2])
                    elif z > opened["at"][2] + 0.1:
                        problem = "put back at z %.1f, past where the runner fell (z %.1f)" % (z, opened["at"][2])
                    close("reset", problem)
            elif event == "slideback":
                opened = {"kind": current, "way": "slideback", "t": l["t"]}
                close("slideback", "the slide back was reported as a failure" if fails_since_change else None)
    if opened is not None and lines[-1]["t"] - opened["t"] > 5:
        close(opened["way"], "the %s at %.1f s was never followed by a reset or a reload" % (opened["way"], opened["t"]))
    return found


def outline(lines):
    keep = []
    for l in lines:
        if l["kind"] == "minigame":
            keep.append(l["name"])
        elif l["kind"] == "runner" and l["event"] not in ("run", "stop"):
            keep.append("%s@%.0f" % (l["event"], l["t"]))
        elif l["kind"] == "scene":
            keep.append("scene@%.0f" % l["t"])
    return " ".join(keep)


def main():
    binary, tmp = sys.argv[1], sys.argv[2]
    problems = []
    pool = ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1)))

    def judge(runs, must_clear):
        for run in runs:
            scene, lines = run["scene"], run["lines"]
            if run["crashed"]:
                problems.append("%s exited %d" % (run["name"], run["code"]))
            if trace_lines.errors(lines):
                problems.append("%s: errors were logged: %s" % (run["name"], trace_lines.errors(lines)[:3]))
            if must_clear and not cleared(lines):
                problems.append("%s: the level is not cleared: ...%s" % (run["name"], outline(lines)[-400:]))
            for kind, way, t, problem, _ in failures(lines, scene):
                ways = expected_ways(kind, scene)
                if problem:
                    problems.append("%s: %s failed at %.1f s (%s): %s" % (run["name"], kind, t, way, problem))
                elif way not in ways:
                    problems.append("%s: %s failed at %.1f s by %s, expected %s" % (run["name"], kind, t, way, " or ".join(sorted(ways)) or "no failure"))
                else:
                    failed.setdefault(kind, set()).add(way)

    failed = {}
    clean = list(pool.map(lambda n: play(binary, tmp, n, 1, 0, CLEAN_BUDGET), LEVELS))
    kinds = {run["scene"]: kinds_of(run["lines"]) for run in clean}
    print("kinds by level:", kinds)
    judge(clean, True)

    jobs = [(n, 100 * n + s) for n in LEVELS for s in SEEDS]
    judge(pool.map(lambda job: play(binary, tmp, job[0], job[1], MISS, MISS_BUDGET), jobs), True)
    print("failed at %s:" % MISS, {k: sorted(v) for k, v in sorted(failed.items())})

    every = sorted({k for ks in kinds.values() for k in ks})
    rare = [k for k in every if k not in failed]
    if rare:
        # A kind that held out at the sane rate: a higher rate in the levels that hold it.
        # Each run ends once one of those kinds has failed and the failure has played out.
        jobs = sorted({(n, 100 * n + s) for k in rare for n in LEVELS if k in kinds[n] for s in HIGH_SEEDS})
        until = lambda scene: lambda lines: any(k in rare for k, _, _, _, _ in failures(lines, scene))
        judge(pool.map(lambda job: play(binary, tmp, job[0], job[1], HIGH_MISS, MISS_BUDGET, until(job[0])), jobs), False)
        print("failed only at %s:" % HIGH_MISS, sorted(k for k in rare if k in failed))
    for kind in every:
        if kind not in failed:
            problems.append("%s never failed (levels %s)" % (kind, [n for n in LEVELS if kind in kinds[n]]))
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
