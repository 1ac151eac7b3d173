"""Reading a run's trace in the end-to-end tests: the lines, the lines of each scene entered, the
outline of an obstacle run (obstacles named, completions and failures, deaths) and the errors; and
running the program while reading its trace, to end the run at a moment the trace tells."""
import json
import subprocess


def read(path):
    return [json.loads(l) for l in open(path) if l.strip()]


def by_scene(lines):
    """The lines after each scene entry, by build index (a scene entered again goes on its list)."""
    scenes, scene = {}, None
    for l in lines:
        if l["kind"] == "scene":
            scene = l["index"]
            scenes.setdefault(scene, [])
        elif scene is not None:
            scenes[scene].append(l)
    return scenes


def outline(lines):
    """"minigame NAME" for every change of obstacle, "complete" or "fail" for the level's
    progress reports, "death" for every death of the runner in the course."""
    seen = []
    for l in lines:
        if l["kind"] == "minigame":
            seen.append("minigame " + l["name"])
        elif l["kind"] == "analytics" and l.get("service") == "progress" and l.get("status") in ("complete", "fail"):
            seen.append(l["status"])
        elif l["kind"] == "runner" and l.get("event") == "death":
            seen.append("death")
    return seen


def errors(lines):
    return [l["text"] for l in lines if l["kind"] == "log" and l.get("level") == "error"]


def run(args, keep, stop=lambda line, lines: False):
    """Runs the program `args` (its trace going to standard output, "--trace -") and reads the
    trace as it comes, a copy of it going to the file `keep`. Once stop(line, lines so far) is true
    the program is ended, as a player closes the app. Returns (lines, exit code or None if
    ended); the line that stopped the run is the last one."""
    lines = []
    with open(keep, "w") as copy:
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ended = False
        for raw in proc.stdout:
            copy.write(raw)
            lines.append(json.loads(raw))
            if stop(lines[-1], lines):
                proc.kill()
                ended = True
                break
        proc.stdout.close()
        code = proc.wait()
    return lines, None if ended else code
