#!/usr/bin/env python3
"""Makes every sound of the game from nothing: the effects as 22.05 kHz mono 16-bit WAV files and
the music loops as Ogg Vorbis (synthesised here, encoded by sox). Run it from anywhere:

    python3 levels/sounds/make_sounds.py        # needs python3 and sox (Debian: apt-get install sox)

The output is the same on every run (fixed random seeds), so the committed files can be checked
against a fresh run. sounds.json beside them names each clip for the game.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


# --- signals: lists of floats in -1..1 -------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, wave_kind="sine", amp=0.5, attack=0.005, release=None, freq_end=None, vibrato=0.0):
    """A note; `freq_end` sweeps the pitch (exponentially), `release` is the fade at the end."""
    n = int(seconds * RATE)
    release = seconds * 0.6 if release is None else release
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if freq_end is None else freq * (freq_end / freq) ** (t / seconds)
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * t)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif wave_kind == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif wave_kind == "saw":
            v = 2 * p - 1
        else:
            raise ValueError(wave_kind)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        out.append(amp * env * v)
    return out


def pluck(freq, seconds, amp=0.5, seed=1, damping=0.996):
    """A plucked string (Karplus-Strong): bells, chimes, guitar-like chords."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(int(seconds * RATE)):
        v = buf[i % period]
        nxt = buf[(i + 1) % period]
        buf[i % period] = damping * 0.5 * (v + nxt)
        out.append(amp * v)
    return fade_out(out, min(0.05, seconds / 4))


def noise(seconds, amp=0.5, smooth=0.0, seed=7, attack=0.002, release=None):
    """Noise; `smooth` (0 to 0.99) is a one-pole low-pass: 0 hiss, 0.9 a rumble."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    release = seconds * 0.8 if release is None else release
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        out.append(amp * env * y * (1 + 2 * smooth))
    return out


def swept_noise(seconds, amp, smooth_from, smooth_to, seed=11):
    """Noise whose brightness moves (a whoosh): the low-pass opens or closes over the sound."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        x = i / n
        smooth = smooth_from + (smooth_to - smooth_from) * x
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        env = math.sin(math.pi * x) ** 1.5
        out.append(amp * env * y * (1 + 2 * smooth))
    return out


def fade_out(sig, seconds):
    n = min(len(sig), int(seconds * RATE))
    for i in range(n):
        sig[len(sig) - n + i] *= 1 - i / n
    return sig


def mix(*parts):
    """Sums (offset seconds, signal) pairs."""
    end = max(int(off * RATE) + len(s) for off, s in parts)
    out = [0.0] * end
    for off, s in parts:
        start = int(off * RATE)
        for i, v in enumerate(s):
            out[start + i] += v
    return out


def seq(*signals):
    out = []
    for s in signals:
        out.extend(s)
    return out


def note(name):
    """Frequency of a note name like "C5", "F#4"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    return 440.0 * 2 ** ((names[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


def normalise(sig, peak=0.85):
    top = max(1e-9, max(abs(v) for v in sig))
    return [v * peak / top for v in sig]


def write_wav(path, sig):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in sig))


# --- the effects ----------------------------------------------------------------------------

def effects():
    fx = {}
    # A control's click: a short, dry tick.
    fx["click"] = mix((0, tone(2200, 0.03, "sine", 0.6, 0.001, 0.025)), (0, noise(0.012, 0.25, 0.2)))
    # The level start: a referee's two-tone "go".
    fx["start"] = seq(tone(note("E5"), 0.12, "square", 0.25, 0.003, 0.03),
                      tone(note("B5"), 0.32, "square", 0.25, 0.003, 0.2, vibrato=0.01))
    # The timing arrow stopped in the green: a bright bell; in the red: a low buzz.
    fx["gate_hit"] = mix((0, pluck(note("E6"), 0.45, 0.6, 3)), (0.05, pluck(note("B6"), 0.4, 0.4, 4)))
    fx["gate_miss"] = mix((0, tone(140, 0.4, "square", 0.25, 0.004, 0.15)),
                          (0, tone(147, 0.4, "saw", 0.2, 0.004, 0.15)))
    # A timed button pressed in its window, and the wrong move.
    fx["press_good"] = mix((0, pluck(note("C6"), 0.3, 0.5, 5)), (0.07, pluck(note("G6"), 0.35, 0.5, 6)))
    fx["press_fail"] = seq(tone(392, 0.16, "saw", 0.3, 0.004, 0.05), tone(262, 0.32, "saw", 0.3, 0.004, 0.2,
                                                                          freq_end=220))
    # The fast taps: eight steps of a short blip, a semitone and a half apart, rising with the bar.
    for k in range(1, 9):
        f = 420 * 2 ** ((k - 1) * 1.5 / 12)
        fx["tap_%d" % k] = mix((0, tone(f, 0.07, "triangle", 0.55, 0.002, 0.05, freq_end=f * 1.25)),
                               (0, noise(0.01, 0.15, 0.3)))
    # The full bar: a quick rising arpeggio.
    fx["bar_full"] = seq(*[tone(note(n), 0.07, "square", 0.2, 0.002, 0.03) for n in ("C5", "E5", "G5")],
                         tone(note("C6"), 0.3, "square", 0.2, 0.002, 0.2))
    # The pipe's drift warning: two quick alarm beeps.
    fx["drift_warn"] = seq(tone(988, 0.09, "square", 0.22, 0.002, 0.02), silence(0.05),
                           tone(988, 0.09, "square", 0.22, 0.002, 0.02))
    # The swing: a ring caught (a metal clank) and the release (a whoosh).
    fx["ring_catch"] = mix((0, pluck(330, 0.35, 0.45, 8, 0.99)), (0, pluck(497, 0.3, 0.3, 9, 0.99)),
                           (0, noise(0.03, 0.3, 0.5)))
    fx["whoosh"] = swept_noise(0.5, 0.5, 0.93, 0.55)
    # The rock wall: a hold grabbed (a dull slap), a hold crumbling (gravel), a jump short of reach.
    fx["hold_grab"] = mix((0, noise(0.1, 0.6, 0.85, 12, 0.001, 0.08)), (0, tone(180, 0.08, "sine", 0.4, 0.001, 0.06)))
    fx["hold_crumble"] = mix(*[(0.05 * i, noise(0.12, 0.35, 0.75, 20 + i, 0.001, 0.1)) for i in range(9)])
    fx["jump_short"] = tone(880, 0.5, "sine", 0.4, 0.01, 0.2, freq_end=220)
    # The ragdoll's fall (a thud) and the splash into the water.
    fx["ragdoll"] = mix((0, tone(110, 0.3, "sine", 0.6, 0.002, 0.25, freq_end=45)), (0, noise(0.15, 0.4, 0.9, 13)))
    fx["splash"] = mix((0, noise(0.75, 0.5, 0.3, 14, 0.003, 0.65)), (0.02, noise(0.5, 0.4, 0.85, 15, 0.01, 0.45)))
    # The board task won (a fanfare) and lost (a falling "wah wah").
    fx["board_win"] = seq(*[tone(note(n), 0.1, "square", 0.22, 0.002, 0.04) for n in ("G4", "C5", "E5")],
                          tone(note("G5"), 0.45, "square", 0.22, 0.002, 0.3, vibrato=0.008))
    fx["board_defeat"] = seq(*[tone(note(n), 0.18, "saw", 0.25, 0.01, 0.07, vibrato=0.02)
                               for n in ("E4", "D#4", "D4")],
                             tone(note("C#4"), 0.45, "saw", 0.25, 0.01, 0.3, vibrato=0.03))
    # The finish: a whistle and the confetti cannons' pops.
    pops = [(0.15 + 0.07 * i, noise(0.05, 0.45, 0.2, 30 + i, 0.001, 0.045)) for i in range(6)]
    fx["finish"] = mix((0, tone(2300, 0.5, "sine", 0.3, 0.01, 0.15, vibrato=0.03)), *pops)
    # The win panel: a short major jingle.
    fx["win"] = mix(*[(0.11 * i, pluck(note(n), 0.6 - 0.05 * i, 0.45, 40 + i)) for i, n in
                      enumerate(("C5", "E5", "G5", "C6"))],
                    (0.44, pluck(note("E6"), 0.5, 0.3, 45)))
    return {name: normalise(sig, 0.8 if name != "click" else 0.6) for name, sig in fx.items()}


# --- the music ------------------------------------------------------------------------------

def loop(bpm, bars, chords, bass_wave, lead, drums, seed):
    """A seamless loop: chords (one a bar) plucked on each beat, a bass note per beat, an optional
    lead line of (beat, note, beats) and a kick/hat pattern. Tails past the end wrap to the start."""
    beat = 60.0 / bpm
    length = int(bars * 4 * beat * RATE)
    out = [0.0] * length

    def add(offset, sig):
        start = int(offset * RATE)
        for i, v in enumerate(sig):
            out[(start + i) % length] += v

    rng = random.Random(seed)
    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        for b in range(4):
            t = (bar * 4 + b) * beat
            add(t, tone(note(root) / 2, beat * 0.9, bass_wave, 0.32, 0.005, beat * 0.5))
            if b % 2 == 1 or bpm < 100:
                for k, n in enumerate((root, third, fifth)):
                    add(t + 0.012 * k, pluck(note(n), beat * 1.5, 0.13, rng.randrange(1000)))
            if drums:
                if b % 2 == 0:
                    add(t, tone(120, 0.16, "sine", 0.5, 0.001, 0.14, freq_end=45))
                add(t + beat / 2, noise(0.04, 0.12, 0.0, rng.randrange(1000), 0.001, 0.035))
    for start, n, beats in lead:
        add(start * beat, tone(note(n), beats * beat * 0.95, "triangle", 0.16, 0.01, beats * beat * 0.4,
                               vibrato=0.006))
    return normalise(out, 0.7)


def music():
    return {
        # Under the splash: slow and wide, no drums.
        "music_splash": loop(84, 4, [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")],
                             "sine", [(0, "E5", 2), (2, "G5", 2), (4, "C6", 4), (8, "A5", 2), (10, "G5", 2),
                                      (12, "F5", 2), (14, "D5", 2)], False, 50),
        # The daytime courses (levels 1 to 5): bright, bouncy.
        "music_course": loop(128, 4, [("C4", "E4", "G4"), ("G3", "B3", "D4"), ("A3", "C4", "E4"), ("F3", "A3", "C4")],
                             "triangle", [(0, "G5", 1), (1, "E5", 1), (2, "G5", 1), (3, "C6", 1), (6, "B5", 1),
                                          (7, "D6", 1), (10, "C6", 1), (11, "A5", 1), (14, "A5", 1), (15, "C6", 1)],
                             True, 51),
        # The evening and party courses (levels 6 to 10): minor, driving.
        "music_night": loop(136, 4, [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")],
                            "square", [(0, "E5", 1), (1.5, "A5", 0.5), (2, "C6", 2), (6, "A5", 1), (8, "G5", 2),
                                       (11, "E5", 1), (12, "D5", 2), (14, "B4", 2)], True, 52),
    }


def main():
    for name, sig in effects().items():
        write_wav(os.path.join(HERE, name + ".wav"), sig)
    with tempfile.TemporaryDirectory() as tmp:
        for name, sig in music().items():
            raw = os.path.join(tmp, name + ".wav")
            write_wav(raw, sig)
            # Quality 2 (about 64 kb/s) is plenty for a mono 22 kHz loop.
            subprocess.run(["sox", raw, "-C", "2", os.path.join(HERE, name + ".ogg")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
