#!/usr/bin/env python3
"""Runs the benchmark level headless and reports per-frame cost, start-up and peak memory.

    bench/level_bench.py [--program build/dashcourse] [--cpu 3] [--frames 3600] [--repeat 3]
                         [--peer DIR] [--sweep] [--sizes 200x30,200x300] [--rounds N] [--instructions]

The level is the one bench/make_level.py writes (bench/level: 200 statics, 30 bodies). Every run
is pinned to one CPU with taskset, and timed by the CPU time it used (user + system: steady on a
shared machine, where wall time is not). Per-frame cost is the difference between a run of
FRAMES + 1 frames and a run of 1 frame, divided by FRAMES (so start-up and shut-down drop out);
start-up is the CPU time of the 1-frame run; peak memory is the run's maximum resident set. Each
figure is the best of REPEAT runs. The peer is measured the same way; the wall-clock figure it
prints itself is shown beside it.

--peer DIR runs the same scene in the peer engine (godot3-server, DIR as in shared/peer/godot-level)
beside ours and prints the ratio. --sweep runs 200 / 2,000 / 20,000 statics x 30 / 300 bodies
instead of the one level (scenes written to a temporary folder); --sizes names the sizes instead.
--scenes 0,6 measures the game's own levels instead (build indices; --autoplay --seed 1 from a
fresh data dir: the built-in player plays the level as a player would). --rounds N measures ours and the peer in turn N times and prints the median of the rounds (paired
runs: both see the same load). --instructions counts instructions instead of time, under
valgrind's callgrind (the same count on a loaded machine as on an idle one): per frame as above,
from the runs of FRAMES + 1 and of 1 frame, one run each.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command, cpu):
    """CPU seconds (user + system), peak resident KiB and stdout of one pinned run. CPU time, not
    wall time: on a machine that other jobs share, a pinned CPU is not always ours."""
    proc = subprocess.Popen(["taskset", "-c", str(cpu)] + command, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise Failed(f"exit {proc.returncode}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, out


class Failed(Exception):
    pass


def instructions(command):
    """Instructions the program ran (valgrind's callgrind), and its stdout."""
    proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        raise Failed(f"exit {proc.returncode}")
    match = re.search(r"Collected : (\d+)", proc.stderr)
    if not match:
        raise Failed("callgrind printed no count")
    return int(match.group(1)), proc.stdout


def measure(command, frames_flag, frames, cpu, repeat, counting):
    """Per-frame cost (microseconds, or instructions when counting), start-up (milliseconds, or
    instructions) and peak memory (MiB; 0 when counting) of a program given its frame flag, and
    the stdout of its longest run."""
    if counting:
        short, _ = instructions(command + frames_flag(1))
        longest, out = instructions(command + frames_flag(frames + 1))
        return {"frame": max(0, longest - short) / frames, "startup": short, "peak_mib": 0.0}, [out]
    short = min(run(command + frames_flag(1), cpu)[0] for _ in range(repeat))
    runs = [run(command + frames_flag(frames + 1), cpu) for _ in range(repeat)]
    longest = min(r[0] for r in runs)
    return {"frame": max(0.0, longest - short) / frames * 1e6, "startup": short * 1e3,
            "peak_mib": max(r[1] for r in runs) / 1024}, [r[2] for r in runs]


def ours(program, levels, frames, cpu, repeat, counting=False):
    base = [program, "--headless", "--levels", levels, "--data-dir", tempfile.mkdtemp(prefix="dash-bench-")]
    result, _ = measure(base, lambda n: ["--frames", str(n)], frames, cpu, repeat, counting)
    return result


def designed(program, scene, frames, cpu, repeat, counting=False):
    """One of the game's own levels, played by the built-in player from a fresh data dir."""
    base = [program, "--headless", "--autoplay", "--seed", "1", "--scene", str(scene)]
    fresh = lambda n: ["--frames", str(n), "--data-dir", tempfile.mkdtemp(prefix="dash-bench-")]
    result, _ = measure(base, fresh, frames, cpu, repeat, counting)
    return result


def peer(directory, statics, bodies, frames, cpu, repeat, counting=False):
    work = tempfile.mkdtemp(prefix="dash-peer-")
    for name in os.listdir(directory):
        shutil.copy(os.path.join(directory, name), work)
        os.chmod(os.path.join(work, name), 0o644)
    shutil.copy(os.path.join(work, "main_scaled.gd"), os.path.join(work, "main.gd"))
    base = ["godot3-server", "--path", work, "--fixed-fps", "60", f"--statics={statics}", f"--bodies={bodies}"]
    result, outs = measure(base, lambda n: [f"--frames={n}"], frames, cpu, repeat, counting)
    shutil.rmtree(work, ignore_errors=True)
    # Measured as ours is; `own` is the wall-clock figure the peer prints itself.
    own = None
    for out in outs:
        match = re.search(r"us_per_frame=([0-9.]+)", out)
        if not match:
            raise SystemExit("the peer printed no us_per_frame:\n" + out)
        own = float(match.group(1)) if own is None else min(own, float(match.group(1)))
    result["own_us"] = own
    return result


def median_of(rounds):
    return {key: statistics.median(r[key] for r in rounds) for key in rounds[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "dashcourse"))
    parser.add_argument("--before", help="another build of the program, measured in the same rounds")
    parser.add_argument("--cpu", type=int, default=3)
    parser.add_argument("--frames", type=int, default=3600)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--peer", help="the peer scene's folder (runs godot3-server beside ours)")
    parser.add_argument("--sweep", action="store_true")
    parser.add_argument("--sizes", help="statics x bodies, comma-separated (200x30,2000x300)")
    parser.add_argument("--scenes", help="the game's own levels by build index, comma-separated (0,6)")
    parser.add_argument("--instructions", action="store_true", help="count instructions (callgrind)")
    args = parser.parse_args()

    if args.sizes:
        cases = [tuple(int(n) for n in size.split("x")) for size in args.sizes.split(",")]
    elif args.sweep:
        cases = [(s, b) for s in (200, 2000, 20000) for b in (30, 300)]
    else:
        cases = [(200, 30)]
    unit, scale = ("k instr", 1e-3) if args.instructions else ("us", 1.0)
    start_unit, start_scale = ("M instr", 1e-6) if args.instructions else ("ms", 1.0)
    programs = [("before", args.before)] if args.before else []
    programs.append(("ours", args.program))
    header = f"{'statics':>7} {'bodies':>6}"
    for name, _ in programs:
        header += f" | {name + ' ' + unit:>14} {start_unit:>8} {'MiB':>6}"
    if args.peer:
        header += f" | {'peer ' + unit:>14} {start_unit:>8} {'MiB':>6} {'(prints)':>8}"
    for name, _ in programs:
        if args.peer:
            header += f" | {name + ' x':>8}"
    if args.scenes:
        print(f"{'scene':>14}" + header[14:].split(" | peer")[0])
        for scene in (int(n) for n in args.scenes.split(",")):
            line = f"{scene:>14}"
            rounds = {name: [] for name, _ in programs}
            for _ in range(args.rounds):
                for name, program in programs:
                    rounds[name].append(designed(program, scene, args.frames, args.cpu, args.repeat, args.instructions))
            for name, _ in programs:
                r = median_of(rounds[name])
                line += f" | {r['frame'] * scale:>14.1f} {r['startup'] * start_scale:>8.1f} {r['peak_mib']:>6.1f}"
            print(line, flush=True)
        return
    print(header)
    for statics, bodies in cases:
        levels = tempfile.mkdtemp(prefix="dash-level-")
        subprocess.run([sys.executable, os.path.join(HERE, "make_level.py"), "--statics", str(statics),
                        "--bodies", str(bodies), "--out", levels], check=True)
        line = f"{statics:>7} {bodies:>6}"
        # Rounds of every program in turn: paired, so that each round's figures saw the same load.
        rounds = {name: [] for name, _ in programs}
        peer_rounds = []
        failed = {}
        for _ in range(args.rounds):
            for name, program in programs:
                if name in failed:
                    continue
                try:
                    rounds[name].append(ours(program, levels, args.frames, args.cpu, args.repeat, args.instructions))
                except Failed as failure:
                    failed[name] = str(failure)
            if args.peer:
                peer_rounds.append(peer(args.peer, statics, bodies, args.frames, args.cpu, args.repeat,
                                        args.instructions))
        shutil.rmtree(levels, ignore_errors=True)
        results = {}
        for name, _ in programs:
            if name in failed:
                line += f" | {failed[name]:>30}"
                continue
            results[name] = median_of(rounds[name])
            r = results[name]
            line += f" | {r['frame'] * scale:>14.1f} {r['startup'] * start_scale:>8.1f} {r['peak_mib']:>6.1f}"
        if args.peer:
            p = median_of(peer_rounds)
            line += f" | {p['frame'] * scale:>14.1f} {p['startup'] * start_scale:>8.1f} {p['peak_mib']:>6.1f}"
            line += f" {p['own_us']:>8.1f}"
            for name, _ in programs:
                line += f" | {results[name]['frame'] / p['frame']:>8.2f}" if name in results else " |        -"
        print(line, flush=True)


if __name__ == "__main__":
    main()
