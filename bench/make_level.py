#!/usr/bin/env python3
"""Writes the benchmark level: a scene shaped like a typical engine comparison.

N static boxes in rows (the course), M dynamic crates above them (props: they fall asleep below
the physics library's own speeds, 0.8 m/s and 1 rad/s, as the peer's bodies do), the runner's
11-bone ragdoll (6 ragdoll joints, 4 limited hinges; the game's gentle sleeping speeds), 20
trigger volumes crossed by a kinematic runner, and 100 objects that turn 90 degrees a second
about y (Spinner). The layout is the one the peer scene in shared/peer/godot-level builds, so the
two run the same scene.

    bench/make_level.py [--statics N] [--bodies M] [--out DIR]

DIR gets build.json and scenes/bench_level.json (default: bench/level, the 200 / 30 scene kept in
the repository).
"""
import argparse
import json
import os


def vec(*values):
    return [round(v, 4) for v in values]


def level(statics, bodies):
    objects = []
    cols = max(4, statics // 50)
    for i in range(statics):
        objects.append({"name": f"Static{i}",
                        "position": vec((i % cols) * 3.0 - (cols - 1) * 1.5, -0.25, (i // cols) * 1.5),
                        "components": [{"type": "BoxCollider", "size": [3, 0.5, 1.5]}]})
    for i in range(bodies):
        j = i % 30
        objects.append({"name": f"Crate{i}",
                        "position": vec((j % 5) - 2.0, 1.0 + (j % 3) + 3.0 * (i // 30), j * 2.0),
                        "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                       {"type": "Rigidbody", "sleepVelocity": 0.8, "sleepAngularVelocity": 1}]})
    # The ragdoll of the game's runner: pelvis, spine, head, two arms and two legs of two bones
    # each; ragdoll joints at the spine, head, shoulders and hips, limited hinges at the elbows and
    # knees. Each bone: (name, parent, x, y, anchor toward the parent, hinge).
    bones = [("Pelvis", -1, 0.0, 1.0, (0, 0, 0), False), ("Spine", 0, 0.0, 1.4, (0, -0.2, 0), False),
             ("Head", 1, 0.0, 1.8, (0, -0.2, 0), False), ("ArmL", 1, -0.4, 1.5, (0.2, 0, 0), False),
             ("ForearmL", 3, -0.8, 1.5, (0.2, 0, 0), True), ("ArmR", 1, 0.4, 1.5, (-0.2, 0, 0), False),
             ("ForearmR", 5, 0.8, 1.5, (-0.2, 0, 0), True), ("ThighL", 0, -0.2, 0.6, (0, 0.2, 0), False),
             ("ShinL", 7, -0.2, 0.2, (0, 0.2, 0), True), ("ThighR", 0, 0.2, 0.6, (0, 0.2, 0), False),
             ("ShinR", 9, 0.2, 0.2, (0, 0.2, 0), True)]
    for i, (name, parent, x, y, anchor, hinge) in enumerate(bones):
        components = [{"type": "CapsuleCollider", "radius": 0.08, "height": 0.4, "direction": "X" if anchor[0] else "Y"},
                      {"type": "Rigidbody", "drag": 0.05, "angularDrag": 0.85}]
        if hinge:
            components.append({"type": "HingeJoint", "connectedBody": f"#bone{parent}:Rigidbody", "anchor": list(anchor),
                               "useLimits": True, "limits": {"min": -90, "max": 0}})
        elif parent >= 0:
            length = sum(a * a for a in anchor) ** 0.5
            components.append({"type": "CharacterJoint", "connectedBody": f"#bone{parent}:Rigidbody",
                               "anchor": list(anchor), "axis": [0.0 - a / length for a in anchor]})
        objects.append({"name": name, "id": f"bone{i}", "position": vec(x, y + 2.0, 150.0), "components": components})
    for i in range(20):
        objects.append({"name": f"Gate{i}", "position": vec(0, 1, 10.0 + i * 14.0),
                        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 1]},
                                       {"type": "TriggerCounter"}]})
    objects.append({"name": "Runner", "position": [0, 1, 0],
                    "components": [{"type": "Rigidbody", "isKinematic": True},
                                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6},
                                   {"type": "Shuttle", "velocity": [0, 0, 7.5], "distance": 300}]})
    for i in range(100):
        objects.append({"name": f"Spinner{i}", "components": [{"type": "Spinner", "degreesPerSecond": [0, 90, 0]}]})
    return {"objects": objects}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--statics", type=int, default=200)
    parser.add_argument("--bodies", type=int, default=30)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "level"))
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "scenes"), exist_ok=True)
    with open(os.path.join(args.out, "build.json"), "w") as f:
        f.write('{"scenes": ["scenes/bench_level.json"]}\n')
    with open(os.path.join(args.out, "scenes", "bench_level.json"), "w") as f:
        f.write(f"// The benchmark level: {args.statics} statics, {args.bodies} bodies (bench/make_level.py).\n")
        f.write('{"objects": [\n')
        f.write(",\n".join(json.dumps(o, separators=(", ", ": ")) for o in level(args.statics, args.bodies)["objects"]))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
