#!/usr/bin/env python3
"""CPU time per rendered frame of the windowed program, and of the peer engine's box scene.

    bench/render_cpu.py [--program build/dashcourse] [--against OTHER] [--cpus 12-14] [--threads 3]
                        [--scene 4] [--levels DIR] [--start S] [--frames 600] [--rounds 3]
                        [--still] [--peer DIR] [-- extra arguments for our program]

Every run is windowed on Mesa's llvmpipe (its rasterizer threads: --threads, as LP_NUM_THREADS),
540 x 960, pinned with taskset to the same cores (--cpus), and timed by the CPU time of the whole
process (user + system, llvmpipe's threads included): on a machine that other jobs share, wall
time says little. Our program plays the scene with --autoplay --seed 1 under SDL's offscreen
driver, or on the display in $DISPLAY when --peer is given (the peer needs a display, so both
then draw through the same X server).

Our per-frame cost is the CPU time of a run of START + FRAMES / 60 seconds less that of a run of
START seconds, divided by the difference of the frames the two drew (as --fps counts them): the
start-up, the loading bar of a designed level (START is 12 s by default: the bar fills for 10 s
and the built-in player then begins) and the shut-down drop out. The peer's is that of a run of
FRAMES + 60 frames less that of a 60-frame run, divided by FRAMES. The whole run's CPU time (of
FRAMES frames from the start, as the peer's own --frames) is shown as well. --still leaves the
built-in player out, so the screen stays where the scene starts (a designed level's begin panel
after its loading bar: the interface over a still course). --against runs a second
build of ours in the same rounds (before and after, in turn); --peer runs the peer's box scene
(godot3 --path DIR --audio-driver Dummy --frames=N) in the same rounds, with --levels naming our
copy of that scene. Each round runs every program once in turn; the figures are the medians.
"""
import argparse
import os
import re
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SHORT = 60


def cpu_seconds(command, cpus, env):
    """User + system seconds of one pinned run (its threads included) and the frames it drew."""
    with tempfile.TemporaryFile(mode="w+") as err:
        proc = subprocess.Popen(["taskset", "-c", cpus] + command, stdout=subprocess.DEVNULL, stderr=err, env=env)
        _, status, usage = os.wait4(proc.pid, 0)
        code = os.waitstatus_to_exitcode(status)
        if code != 0:
            raise SystemExit(f"exit {code}: {' '.join(command)}")
        err.seek(0)
        match = re.search(r"^dashcourse: ([0-9]+) frames in", err.read(), re.MULTILINE)
    return usage.ru_utime + usage.ru_stime, int(match.group(1)) + 1 if match else None


def ours(program, args, until):
    """Our program's command line for a run that stops at `until` ("--seconds S" or "--frames N")."""
    base = [program] + ([] if args.still else ["--autoplay"])
    base += ["--seed", "1", "--fps", "--data-dir", tempfile.mkdtemp(prefix="dash-render-cpu-")]
    if args.levels:
        base += ["--levels", args.levels]
    if args.scene is not None:
        base += ["--scene", str(args.scene)]
    return base + args.extra + until.split()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "dashcourse"))
    parser.add_argument("--against", help="another build of ours, measured in the same rounds")
    parser.add_argument("--cpus", default="12-14")
    parser.add_argument("--threads", type=int, default=3)
    parser.add_argument("--scene", type=int)
    parser.add_argument("--levels")
    parser.add_argument("--start", type=float, help="seconds before the measured frames (default 12; 1 with --levels)")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--still", action="store_true", help="no built-in player: the scene's first screen stays")
    parser.add_argument("--peer", help="the peer's box scene folder (godot-boxes)")
    parser.add_argument("extra", nargs="*", help="more arguments for our program (after --)")
    args = parser.parse_args()
    start = args.start if args.start is not None else (1 if args.levels else 12)

    env = dict(os.environ, LP_NUM_THREADS=str(args.threads))
    if args.peer:
        if "DISPLAY" not in env:
            raise SystemExit("--peer needs a display (the peer has no offscreen driver): set DISPLAY, e.g. an Xvfb")
    else:
        env.pop("DISPLAY", None)
        env["SDL_VIDEODRIVER"] = "offscreen"

    programs = [("this", args.program)] + ([("against", args.against)] if args.against else [])
    results = {name: [] for name, _ in programs}
    totals = {name: [] for name, _ in programs}
    if args.peer:
        results["peer"], totals["peer"] = [], []
    for _ in range(args.rounds):
        for name, program in programs:
            short, shortFrames = cpu_seconds(ours(program, args, f"--seconds {start}"), args.cpus, env)
            whole, wholeFrames = cpu_seconds(ours(program, args, f"--seconds {start + args.frames / 60}"), args.cpus, env)
            results[name].append((whole - short) / max(wholeFrames - shortFrames, 1) * 1e3)
            totals[name].append(cpu_seconds(ours(program, args, f"--frames {args.frames}"), args.cpus, env)[0])
        if args.peer:
            peer = ["godot3", "--path", args.peer, "--audio-driver", "Dummy"]
            short = cpu_seconds(peer + [f"--frames={SHORT}"], args.cpus, env)[0]
            whole = cpu_seconds(peer + [f"--frames={SHORT + args.frames}"], args.cpus, env)[0]
            results["peer"].append((whole - short) / args.frames * 1e3)
            totals["peer"].append(cpu_seconds(peer + [f"--frames={args.frames}"], args.cpus, env)[0])

    print(f"{'':>8} | {'ms a frame':>10} | {f'{args.frames} frames, s':>15} | runs (ms a frame)")
    for name in results:
        frame, total = statistics.median(results[name]), statistics.median(totals[name])
        runs = ", ".join(f"{r:.2f}" for r in results[name])
        print(f"{name:>8} | {frame:>10.2f} | {total:>15.2f} | {runs}")
    if args.against:
        print(f"this / against: {statistics.median(results['this']) / statistics.median(results['against']):.2f}x a frame, "
              f"{statistics.median(totals['this']) / statistics.median(totals['against']):.2f}x the whole run")
    if args.peer:
        print(f"this / peer: {statistics.median(results['this']) / statistics.median(results['peer']):.2f}x a frame, "
              f"{statistics.median(totals['this']) / statistics.median(totals['peer']):.2f}x the whole run")


if __name__ == "__main__":
    main()
