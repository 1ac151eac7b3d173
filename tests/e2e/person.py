#!/usr/bin/env python3
"""A scripted person for the windowed game: it looks at the game's window on an X display and
plays with the mouse, the way a person at the screen would.

It grabs the window's pixels over and over and reacts to what the interface draws: it taps the
begin panel once its prompt shows, taps the big TAP button fast while it is up, stops a timing
arrow when the needle is about to point into the green, presses a green timed button while the
yellow timer around it runs, and presses RETRY after a fall. It reads nothing of the game but
the pixels, and it acts only through fake mouse events (XTest) into the real window.

Usage: person.py DISPLAY [--seconds S] [--dump DIR]. It plays for S seconds (or until stopped) and
keeps its hands off while the level-complete banner shows; every move goes to standard error, one
line each. It exits 0 if it saw the banner.
"""

import argparse
import math
import os
import re
import struct
import sys
import time
import zlib

from Xlib import X, display, error
from Xlib.ext import xtest

# The interface's colours (the level data's own): the renderer draws opaque interface images in
# exactly these colours, so inside a shape every pixel matches.
GATE_GREEN = (0x3F, 0xD6, 0x67)  # the success zone of a timing-arrow dial
GATE_RED = (0xFF, 0x5A, 0x4E)  # its miss zones
NEEDLE = (0xFF, 0xFF, 0xFF)
HUB = (0x1B, 0x21, 0x40)  # the dial's hub (the splash screen has the same colour, full screen)
VALID_FACE = (0x2F, 0xBF, 0x5A)  # a timed button that may be pressed
VALID_HALO = (0x45, 0xCC, 0x6E)
TIMER = (0xFF, 0xD2, 0x3F)  # the radial timer behind a timed button (also the progress bar)
INVALID = (0x7A, 0x23, 0x23)  # the cross between windows: never to be pressed
TAP_FACE = (0xE4, 0x57, 0x2E)  # the big TAP button
TAP_RIM = (0xFF, 0x8A, 0x5C)
TAP_FACE_HELD = (0xB2, 0x44, 0x24)  # the face while a finger holds it (the button's pressed tint)
RETRY = (0xFF, 0x6B, 0x4A)
WIN_TITLE = (0xFF, 0xE0, 0x66)  # LEVEL COMPLETE

REFERENCE_HEIGHT = 1920  # the interface's layout height (a portrait window scales it evenly)


def log(text):
    print(f"person: {time.monotonic() - START:7.2f} {text}", file=sys.stderr, flush=True)


START = time.monotonic()


def _table(value, tolerance):
    return bytes(1 if abs(v - value) <= tolerance else 0 for v in range(256))


class Frame:
    """One grab of the window: three colour planes, one byte a pixel, row by row from the top."""

    def __init__(self, width, height, bgrx):
        self.width, self.height = width, height
        self.b, self.g, self.r = bgrx[0::4], bgrx[1::4], bgrx[2::4]
        self.masks = {}

    def mask(self, colour, tolerance=4):
        """Bytes of 1 where the pixel has `colour` (each channel within `tolerance`), else 0."""
        key = (colour, tolerance)
        if key not in self.masks:
            n = self.width * self.height
            bits = (int.from_bytes(self.r.translate(_table(colour[0], tolerance)), "big")
                    & int.from_bytes(self.g.translate(_table(colour[1], tolerance)), "big")
                    & int.from_bytes(self.b.translate(_table(colour[2], tolerance)), "big"))
            self.masks[key] = bits.to_bytes(n, "big")
        return self.masks[key]

    def count(self, colour, box=None, tolerance=4):
        m = self.mask(colour, tolerance)
        if box is None:
            return m.count(1)
        x0, y0, x1, y1 = self.clip(box)
        return sum(m.count(1, y * self.width + x0, y * self.width + x1) for y in range(y0, y1))

    def clip(self, box):
        x0, y0, x1, y1 = box
        return (max(0, int(x0)), max(0, int(y0)), min(self.width, int(x1)), min(self.height, int(y1)))

    def blobs(self, colours, minimum):
        """Connected shapes drawn in any of `colours`, as (pixels, cx, cy, x0, y0, x1, y1), largest
        first; shapes of fewer than `minimum` pixels are left out."""
        bits = 0
        for c in colours:
            bits |= int.from_bytes(self.mask(c), "big")
        m = bits.to_bytes(self.width * self.height, "big")
        parent = []

        def root(i):
            while parent[i] != i:
                parent[i] = parent[parent[i]]
                i = parent[i]
            return i

        runs = []  # (y, x0, x1, id)
        previous = []
        for y in range(self.height):
            row = []
            start = y * self.width
            for match in re.finditer(rb"\x01+", m[start:start + self.width]):
                x0, x1 = match.start(), match.end()
                rid = len(parent)
                parent.append(rid)
                for (_, px0, px1, pid) in previous:
                    if px0 < x1 and x0 < px1:
                        a, b = root(pid), root(rid)
                        if a != b:
                            parent[b] = a
                row.append((y, x0, x1, rid))
            runs.extend(row)
            previous = row
        shapes = {}
        for (y, x0, x1, rid) in runs:
            s = shapes.setdefault(root(rid), [0, 0.0, 0.0, x0, y, x1, y + 1])
            n = x1 - x0
            s[0] += n
            s[1] += n * (x0 + x1 - 1) / 2
            s[2] += n * y
            s[3], s[4], s[5], s[6] = min(s[3], x0), min(s[4], y), max(s[5], x1), max(s[6], y + 1)
        out = [(s[0], s[1] / s[0], s[2] / s[0], s[3], s[4], s[5], s[6]) for s in shapes.values() if s[0] >= minimum]
        return sorted(out, reverse=True)

    def save_png(self, path):
        rgb = bytearray(self.width * self.height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = self.r, self.g, self.b
        stride = self.width * 3
        raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))

    def pixel(self, x, y):
        i = int(y) * self.width + int(x)
        return (self.r[i], self.g[i], self.b[i])


def near(c, colour, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(c, colour))


class Window:
    """The game's window on the display: grabbing its pixels and moving the mouse in it."""

    def __init__(self, name, seconds):
        self.display = display.Display(name)
        self.root = self.display.screen().root
        deadline = time.monotonic() + seconds
        self.window = None
        while self.window is None:
            self.window = self.find(self.root)
            if self.window is None:
                if time.monotonic() > deadline:
                    raise SystemExit("person: no dashcourse window appeared")
                time.sleep(0.1)
        self.pressed = False

    def find(self, window):
        try:
            if window.get_wm_name() == "dashcourse" and window.get_attributes().map_state == X.IsViewable:
                return window
            for child in window.query_tree().children:
                found = self.find(child)
                if found is not None:
                    return found
        except Exception:  # a window that went away while we looked
            return None
        return None

    def grab(self):
        g = self.window.get_geometry()
        try:
            image = self.window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
        except error.BadMatch:
            raise SystemExit(f"person: the {g.width}x{g.height} window does not lie wholly on the screen, "
                             "so it cannot be seen whole") from None
        return Frame(g.width, g.height, image.data), zlib.crc32(image.data)

    def move(self, x, y):
        origin = self.window.translate_coords(self.root, 0, 0)
        xtest.fake_input(self.display, X.MotionNotify, x=int(x) - origin.x, y=int(y) - origin.y)
        self.display.sync()

    def press(self, x, y):
        self.move(x, y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        self.display.sync()
        self.pressed = True

    def release(self):
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()
        self.pressed = False


class Person:
    HOLD = 0.03  # seconds a finger stays down for a tap

    def __init__(self, window, dump=None):
        self.window = window
        self.dump = dump  # a folder that gets the picture behind each move (not the fast taps)
        self.moves = 0
        self.frame = None
        self.frame_seen = 0.0  # when the current picture first showed
        self.changes = []  # recent intervals between new pictures: the game's frame time
        self.release_at = None
        self.next_tap_at = 0.0
        self.needle = []  # (time, angle) of the current gate's needle, one per new picture
        self.green = set()  # whole degrees seen green on the current gate's dial
        self.pressed_buttons = {}  # a timed button's place -> when it was pressed in its window
        self.begin_seen = 0
        self.taps = 0
        self.tap_button = None  # the TAP button's box while tapping it
        self.tap_step_at, self.tap_seen_up = 0.0, True
        self.last_crc = None
        self.calm = 0.0  # no move before this time (a person's reaction after a tap)
        self.won = False

    # --- looking ---------------------------------------------------------------------------------

    def frame_time(self):
        if not self.changes:
            return 1 / 30
        recent = sorted(self.changes[-12:])
        return recent[len(recent) // 2]

    def look(self):
        frame, crc = self.window.grab()
        now = time.monotonic()
        fresh = self.frame is None or crc != self.last_crc
        if fresh:
            if self.frame is not None:
                self.changes.append(now - self.frame_seen)
                del self.changes[:-30]
            self.frame_seen = now
            self.frame, self.last_crc = frame, crc
        return fresh

    def scale(self):
        return self.frame.height / REFERENCE_HEIGHT

    # --- acting ----------------------------------------------------------------------------------

    def tap(self, x, y, what):
        if self.window.pressed:
            return
        self.window.press(x, y)
        self.release_at = time.monotonic() + self.HOLD
        if what:
            log(f"{what} at ({x:.0f}, {y:.0f})")
            if self.dump:
                self.moves += 1
                self.frame.save_png(os.path.join(self.dump, f"{self.moves:03d}-{re.split('[:,]', what)[0].replace(' ', '_')}.png"))

    def finish_tap(self):
        if self.release_at is not None and time.monotonic() >= self.release_at:
            self.window.release()
            self.release_at = None

    # --- the things on screen --------------------------------------------------------------------

    def play(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.finish_tap()
            fresh = self.look()
            if fresh:
                self.react()
            time.sleep(0.004)
        log("out of time")
        return 0 if self.won else 1

    def react(self):
        if self.tap_button is not None and self.keep_tapping():
            return
        f = self.frame
        now = time.monotonic()
        # The level-complete banner: nothing more to do while it shows (the test ends the run).
        won = f.count(WIN_TITLE) > 3600 * self.scale() ** 2
        if won != self.won:
            log("level complete: hands off" if won else "the banner went")
            self.won = won
        if won:
            return
        if f.count(GATE_GREEN) > 300 and f.count(GATE_RED) > 300 and self.gate():
            return
        self.needle, self.green = [], set()
        # A timed button's window may open right after the gate's tap: no pause before it.
        if self.timed_buttons() or now < self.calm:
            return
        if self.retry() or self.fast_tap() or self.begin():
            return

    def gate(self):
        """A timing-arrow dial: find the needle's angle, learn where the green is, and tap so that
        the tap lands while the needle points into the middle of the green."""
        f = self.frame
        hubs = [b for b in f.blobs([HUB], 30) if b[0] < f.width * f.height / 20]
        if not hubs:
            return False
        _, cx, cy, _, hub_top = hubs[0][:5]
        # The dial's reach straight up from the hub: as far as zone colours go.
        top = 0
        for y in range(hub_top - 2, 0, -1):
            c = f.pixel(cx, y)
            if near(c, GATE_GREEN) or near(c, GATE_RED) or near(c, NEEDLE, 40):
                top = cy - y
            elif cy - y > top + 3:
                break
        if top < 20:
            return False
        radius = 0.7 * top
        whites = []
        for a in range(-60, 61):
            t = math.radians(a)
            c = f.pixel(cx - radius * math.sin(t), cy - radius * math.cos(t))
            if near(c, NEEDLE, 30):
                whites.append(a)
            elif near(c, GATE_GREEN):
                self.green.add(a)
        if not whites or not self.green:
            return True
        angle = sum(whites) / len(whites)
        now = time.monotonic()
        self.needle.append((self.frame_seen, angle))
        del self.needle[:-8]
        if self.window.pressed or now < self.calm:
            return True
        low, high = self.green_span(angle)
        if low is None or len(self.needle) < 3:
            return True
        speed = self.needle_speed()
        if speed is None:
            return True
        # From the angle in this picture to the angle that the tap is judged at: the picture's age,
        # the wait for the next frame, and the frame after the press in which the release (the
        # click) lands.
        lag = (now - self.frame_seen) + 1.5 * self.frame_time() + 0.01
        middle = (low + high) / 2
        margin = max(1.0, (high - low) / 4)
        ahead = angle + speed * lag
        if low + margin <= ahead <= high - margin:
            self.tap(f.width / 2, f.height * 0.3, f"gate: needle {angle:.1f} deg moving {speed:.0f} deg/s, "
                     f"green {low}..{high}, tap")
            self.calm = now + 0.5
            return True
        # Will the needle cross the middle before the next picture? Then time the tap by the clock.
        to_middle = (middle - angle) / speed if speed else -1
        wait = to_middle - lag
        if 0 < wait < 1.5 * self.frame_time():
            time.sleep(wait)
            self.tap(f.width / 2, f.height * 0.3, f"gate: needle {angle:.1f} deg moving {speed:.0f} deg/s, "
                     f"green {low}..{high}, timed tap after {wait * 1000:.0f} ms")
            self.calm = time.monotonic() + 0.5
        return True

    def green_span(self, angle):
        """The run of green degrees nearest the needle (the needle hides what is under it)."""
        hidden = {a for a in range(int(angle) - 6, int(angle) + 7)}
        spans, current = [], None
        for a in range(-90, 92):
            if a in self.green or (a in hidden and current is not None):
                current = [current[0], a] if current else [a, a]
            elif current:
                spans.append(current)
                current = None
        if not spans:
            return None, None
        best = min(spans, key=lambda s: 0 if s[0] <= angle <= s[1] else min(abs(angle - s[0]), abs(angle - s[1])))
        return best[0], best[1]

    def needle_speed(self):
        """Degrees a second over the latest pictures in which the needle kept going one way (the
        arrow swings at an even speed, and a longer stretch evens out when the pictures came)."""
        points = [self.needle[-1]]
        for older in reversed(self.needle[:-1]):
            step = points[-1][1] - older[1]
            if step == 0:
                continue  # a picture in which the needle had not moved far enough to tell
            if len(points) > 1 and step * (points[0][1] - points[1][1]) < 0:
                break
            points.append(older)
        first, last = points[-1], points[0]
        if len(points) < 3 or last[0] - first[0] < 0.08:
            return None  # turning round, standing still, or too little seen yet
        return (last[1] - first[1]) / (last[0] - first[0])

    def retry(self):
        f = self.frame
        shapes = f.blobs([RETRY], int(30000 * self.scale() ** 2))
        if not shapes:
            return False
        _, x, y = shapes[0][:3]
        self.tap(x, y, "RETRY")
        self.calm = time.monotonic() + 1.0
        return True

    def fast_tap(self):
        """The big TAP button: found by its colours, then tapped as fast as the game takes the taps
        in. A person sees the button go dark under the finger and lets go, sees it light again and
        presses again: each step waits for the picture that shows the last one arrived, so no taps
        pile up in the game's queue however slowly its frames come."""
        f = self.frame
        s = self.scale()
        shapes = f.blobs([TAP_FACE, TAP_RIM, TAP_FACE_HELD], int(30000 * s * s))
        if not shapes:
            return False
        _, x, y, x0, y0, x1, y1 = shapes[0]
        if x1 - x0 < 300 * s or y1 - y0 < 300 * s:
            return False
        self.tap_button = (x0, y0, x1, y1)
        self.tap_step_at, self.tap_seen_up = 0.0, True
        log(f"TAP button at ({x:.0f}, {y:.0f})")
        self.keep_tapping()
        return True

    def tap_button_state(self):
        """"up", "held" or None (gone), from a few points on the button's face between its edge
        and its rim: cheap enough for every picture while the taps go on."""
        x0, y0, x1, y1 = self.tap_button
        inset = max(1, (x1 - x0) * 0.02)
        points = [((x0 + x1) / 2, y0 + inset), ((x0 + x1) / 2, y1 - 1 - inset),
                  (x0 + inset, (y0 + y1) / 2), (x1 - 1 - inset, (y0 + y1) / 2)]
        up = held = 0
        for point in points:
            c = self.frame.pixel(*point)
            up += near(c, TAP_FACE)
            held += near(c, TAP_FACE_HELD)
        if up >= 3:
            return "up"
        if held >= 3:
            return "held"
        return None

    def keep_tapping(self):
        """One step of tapping on a fresh picture; False once the button has gone. The finger
        goes down, and once a picture shows the button held it comes up and goes down again at
        once: the game takes the release in its next frame and the press in the one after, so the
        taps come one every two frames and never more than one waits in the game's queue."""
        state = self.tap_button_state()
        if state is None:
            self.tap_button = None
            if self.window.pressed:
                self.window.release()
            log(f"the TAP button went, {self.taps} taps")
            return False
        now = time.monotonic()
        x0, y0, x1, y1 = self.tap_button
        centre = ((x0 + x1) / 2, (y0 + y1) / 2)
        if state == "up":
            self.tap_seen_up = True
        waited = now - self.tap_step_at
        if not self.window.pressed:
            if state == "up" or waited > 0.5:
                self.window.press(*centre)
                self.tap_step_at, self.tap_seen_up = now, False
                self.count_tap()
        # A held button in a picture after the last release showed, or late enough that the
        # picture in between was missed; or no sign at all for half a second.
        elif (state == "held" and (self.tap_seen_up or waited > 2.5 * self.frame_time())) or waited > 0.5:
            self.window.release()
            self.window.press(*centre)
            self.tap_step_at, self.tap_seen_up = now, False
            self.count_tap()
        return True

    def count_tap(self):
        self.taps += 1
        if self.taps % 25 == 1:
            log(f"tapping TAP, {self.taps} taps so far, frame time {self.frame_time() * 1000:.0f} ms")

    def timed_buttons(self):
        """Green buttons whose yellow timer runs: press each once in its window."""
        f = self.frame
        s = self.scale()
        pressed_any = False
        seen = set()
        for (n, x, y, x0, y0, x1, y1) in f.blobs([VALID_FACE, VALID_HALO], int(20000 * s * s)):
            side = max(x1 - x0, y1 - y0)
            # The same button as in the last pictures if its centre is near (the face rocks).
            place = next((p for p in self.pressed_buttons if math.dist(p, (x, y)) < side / 2), (x, y))
            seen.add(place)
            ring = (x - side * 0.75, y - side * 0.75, x + side * 0.75, y + side * 0.75)
            timer = f.count(TIMER, ring)
            # The whole timer shows about as much yellow as the face has pixels; a nearly empty
            # one is left alone, since the press could land after it closed.
            if timer <= 0.25 * n:
                self.pressed_buttons.pop(place, None)
                continue
            if place in self.pressed_buttons or self.window.pressed or pressed_any:
                continue
            if f.count(INVALID, (x0, y0, x1, y1)) > 0.05 * n:
                continue
            self.tap(x, y, f"timed button, timer {timer / n:.2f}")
            self.pressed_buttons[place] = time.monotonic()
            pressed_any = True
        for place in list(self.pressed_buttons):
            if place not in seen:
                del self.pressed_buttons[place]
        return bool(seen)

    def looks_like_text(self, box):
        """White letters across the box: many rows cut into many short white strokes, spread over
        most of its width (a white wall or a flash of light is one wide patch)."""
        f = self.frame
        x0, y0, x1, y1 = f.clip(box)
        white = f.mask(NEEDLE, 10)
        rows, left, right = 0, x1, x0
        for y in range(y0, y1):
            runs = _runs(white[y * f.width + x0:y * f.width + x1])
            if len(runs) >= 8 and max(b - a for a, b in runs) < (x1 - x0) / 8:
                rows += 1
                left, right = min(left, x0 + runs[0][0]), max(right, x0 + runs[-1][1])
        return rows >= max(4, (y1 - y0) / 8) and right - left > (x1 - x0) / 2

    def begin(self):
        """The begin panel: its white prompt in the pill low on the screen. Tapped once seen in two
        pictures running, and nothing of an obstacle's controls is there."""
        f = self.frame
        s = self.scale()
        cx, cy = f.width / 2, f.height / 2 + 496 * s
        box = (cx - 420 * s, cy - 70 * s, cx + 420 * s, cy + 70 * s)
        if not self.looks_like_text(box) or f.count(INVALID, box) or f.count(VALID_FACE, box) \
                or f.count(HUB, tolerance=2) > f.width * f.height / 4:
            self.begin_seen = 0
            return False
        self.begin_seen += 1
        if self.begin_seen >= 2:
            self.tap(cx, cy, "begin panel")
            self.begin_seen = 0
            self.calm = time.monotonic() + 1.0
        return True


def _runs(row):
    return [m.span() for m in re.finditer(rb"\x01+", row)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("display")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--dump", help="save the picture behind each move into this folder")
    args = parser.parse_args()
    window = Window(args.display, 30)
    log(f"found the window, {window.window.get_geometry().width}x{window.window.get_geometry().height}")
    person = Person(window, args.dump)
    try:
        return person.play(args.seconds)
    except (error.BadWindow, error.BadDrawable, error.ConnectionClosedError):
        log("the window went away")
        return 1
    finally:
        if window.pressed:
            try:
                window.release()
            except (error.XError, error.ConnectionClosedError):
                pass  # nothing left to let go of


if __name__ == "__main__":
    sys.exit(main())
