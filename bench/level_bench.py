#!/usr/bin/env python3
"""Runs the benchmark level headless and reports per-frame cost, start-up and peak memory.

    bench/level_bench.py [--program build/dashcourse] [--cpu 3] [--frames 3600] [--repeat 3]
                         [--peer DIR] [--sweep]

The level is the one bench/make_level.py writes (bench/level: 200 statics, 30 bodies). Every run
is pinned to one CPU with taskset, and timed by the CPU time it used (user + system: steady on a
shared machine, where wall time is not). Per-frame cost is the difference between a run of
FRAMES + 1 frames and a run of 1 frame, divided by FRAMES (so start-up and shut-down drop out);
start-up is the CPU time of the 1-frame run; peak memory is the run's maximum resident set. Each
figure is the best of REPEAT runs. The peer is measured the same way; the wall-clock figure it
prints itself is shown beside it.

--peer DIR runs the same scene in the peer engine (godot3-server, DIR as in shared/peer/godot-level)
beside ours and prints the ratio. --sweep runs 200 / 2,000 / 20,000 statics x 30 / 300 bodies
instead of the one level (scenes written to a temporary folder).
"""
import argparse
import os
import re
import shutil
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


def ours(program, levels, frames, cpu, repeat):
    base = [program, "--headless", "--levels", levels, "--data-dir", tempfile.mkdtemp(prefix="dash-bench-")]
    short = min(run(base + ["--frames", "1"], cpu)[0] for _ in range(repeat))
    runs = [run(base + ["--frames", str(frames + 1)], cpu) for _ in range(repeat)]
    wall = min(r[0] for r in runs)
    return {"frame_us": max(0.0, wall - short) / frames * 1e6, "startup_ms": short * 1e3,
            "peak_mib": max(r[1] for r in runs) / 1024}


def peer(directory, statics, bodies, frames, cpu, repeat):
    work = tempfile.mkdtemp(prefix="dash-peer-")
    for name in os.listdir(directory):
        shutil.copy(os.path.join(directory, name), work)
    shutil.copy(os.path.join(work, "main_scaled.gd"), os.path.join(work, "main.gd"))
    base = ["godot3-server", "--path", work, "--fixed-fps", "60"]
    extra = [f"--statics={statics}", f"--bodies={bodies}"]
    short = min(run(base + ["--frames=1"] + extra, cpu)[0] for _ in range(repeat))
    longest, peak, own = None, 0, None
    for _ in range(repeat):
        cpu_s, rss, out = run(base + [f"--frames={frames + 1}"] + extra, cpu)
        match = re.search(r"us_per_frame=([0-9.]+)", out)
        if not match:
            raise SystemExit("the peer printed no us_per_frame:\n" + out)
        own = float(match.group(1)) if own is None else min(own, float(match.group(1)))
        longest = cpu_s if longest is None else min(longest, cpu_s)
        peak = max(peak, rss)
    shutil.rmtree(work, ignore_errors=True)
    # Measured as ours is; `own` is the wall-clock figure the peer prints itself.
    return {"frame_us": max(0.0, longest - short) / frames * 1e6, "startup_ms": short * 1e3,
            "peak_mib": peak / 1024, "own_us": own}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "dashcourse"))
    parser.add_argument("--cpu", type=int, default=3)
    parser.add_argument("--frames", type=int, default=3600)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--peer", help="the peer scene's folder (runs godot3-server beside ours)")
    parser.add_argument("--sweep", action="store_true")
    args = parser.parse_args()

    cases = [(s, b) for s in (200, 2000, 20000) for b in (30, 300)] if args.sweep else [(200, 30)]
    print(f"{'statics':>7} {'bodies':>6} | {'frame us':>9} {'start ms':>9} {'peak MiB':>9}", end="")
    print(f" | {'peer us':>8} {'peer ms':>8} {'peer MiB':>8} {'(prints)':>8} | {'frame x':>7}" if args.peer else "")
    for statics, bodies in cases:
        if (statics, bodies) == (200, 30) and not args.sweep:
            levels = os.path.join(HERE, "level")
        else:
            levels = tempfile.mkdtemp(prefix="dash-level-")
            subprocess.run([sys.executable, os.path.join(HERE, "make_level.py"), "--statics", str(statics),
                            "--bodies", str(bodies), "--out", levels], check=True)
        try:
            o = ours(args.program, levels, args.frames, args.cpu, args.repeat)
            line = f"{statics:>7} {bodies:>6} | {o['frame_us']:>9.1f} {o['startup_ms']:>9.1f} {o['peak_mib']:>9.1f}"
        except Failed as failure:
            o = None
            line = f"{statics:>7} {bodies:>6} | {str(failure):>29}"
        if args.peer:
            p = peer(args.peer, statics, bodies, args.frames, args.cpu, args.repeat)
            line += f" | {p['frame_us']:>8.1f} {p['startup_ms']:>8.1f} {p['peak_mib']:>8.1f} {p['own_us']:>8.1f}"
            line += f" | {o['frame_us'] / p['frame_us']:>7.2f}" if o else " |       -"
        print(line, flush=True)


if __name__ == "__main__":
    main()
