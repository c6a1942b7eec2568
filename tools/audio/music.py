#!/usr/bin/python3
"""Halvik's music tool: composes the place themes of music.json into seamless loops and
stores them as Ogg Vorbis under assets/Audio.

    python3 tools/audio/music.py                   # every theme: render, encode, record
    python3 tools/audio/music.py Audio/Music_Boss  # only these
    python3 tools/audio/music.py --list
    python3 tools/audio/music.py --check           # recipes still give the stored themes
    python3 tools/audio/music.py --measure         # length, loop joint and loudness (sox)
    python3 tools/audio/music.py --wav DIR         # also write the rendered PCM as .wav

A theme (music.json, "themes" list):

  {"path": "Audio/Music_Village", "key": "G", "mode": "major", "bpm": 108, "beats": 4,
   "instruments": {NAME: INSTRUMENT, ...},
   "drums": {NAME: {"kick": "x...x...", "snare": "....x...", ...}, ...},
   "sections": {NAME: SECTION, ...},
   "form": ["intro", "A", "B", "A2", ...]}

  SECTION: {"like": OTHER (start from another section and override),
            "chords": "1 6 4 5" (one chord per bar; "1.5" splits a bar in halves),
            "parts": {INSTRUMENT: PART, ...}, "drums": DRUM PATTERN NAME}
  PART:  a melody, "5 3 1:2 | 2:0.5 3:0.5 ..." (scale degree of the key's mode, ":" beats,
         default 1; #4 and b7 for accidentals, ' and , for an octave up or down, r a rest;
         "|" is only for reading), or a chord style:
         "pad"                  the chord held for its length
         "arp 0.5 0 1 2 1"      chord tones (0 root, 1 third, 2 fifth, 3 octave...) in steps
         "bass 1 R R 5 R"       steps of R (root), 3, 5, 8 (octave up), r (rest)
         "stab 1 x . x x"       the whole chord struck on x, silent on .
  Chords: a scale degree 1-7 gives the triad of the mode; suffixes: 7 (add the seventh),
         ^ (major), m (minor), o (diminished), s (suspended fourth); "b6", "b7" lower it.

  INSTRUMENT: {"timbre": "flute" | "strings" | "brass" | "clarinet" | "organ" | "square" |
               "saw" | "triangle" | "sine" | "pluck" | "bell" | "marimba" | "choir" | "harp",
               "octave": 4, "volume": 0..1, "attack"/"decay"/"release" seconds,
               "sustain" 0..1, "vibrato": [Hz, semitones], "detune": cents of a second
               voice, "echo": [beats, feedback, taps], "legato": 0..1}
  Drum rows: one character per step, the bar split evenly; "X" accent, "x" hit, "o" soft,
         "." rest. Kinds: kick, snare, hat, openhat, tom, lowtom, shaker, crash, clap, boom.

Everything is computed with exact arithmetic on precomputed tables (no platform-dependent
transcendental functions), so a recipe always gives the same PCM; music.lock records its
hash and the Ogg file made from it. Each theme is normalised to one loudness; every note's
tail and echo wrap to the loop's start, so the joint is as smooth as any other sample.
"""
import argparse
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RECIPES = os.path.join(HERE, "music.json")
LOCK = os.path.join(HERE, "music.lock")
TARGET_RMS = 0.14            # about -17 dBFS before encoding
LOUDNESS_SPREAD_DB = 2.0     # themes may differ by at most this much (RMS, measured by sox)
MIN_SECONDS = 60.0
# Vorbis settings: mono at the music's rate, the lowest quality that still sounds clean.
OGGENC = ["oggenc", "-Q", "-q", "-1", "--serial", "1717", "-r", "-R", str(RATE), "-C", "1", "-B", "16"]

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}

# ------------------------------------------------------------------ tables

TABLE = 2048
_SINE = np.array([math.sin(2 * math.pi * i / TABLE) for i in range(TABLE + 1)])


def harmonic_table(amps):
    """One cycle built from harmonic amplitudes (1st, 2nd, ...), normalised to peak 1."""
    t = [0.0] * (TABLE + 1)
    for h, a in enumerate(amps, start=1):
        if a:
            for i in range(TABLE + 1):
                t[i] += a * math.sin(2 * math.pi * h * i / TABLE)
    peak = max(abs(v) for v in t) or 1.0
    return np.array([v / peak for v in t])


def lookup(table, phase):
    """Linear interpolation in a one-cycle table; phase in cycles."""
    p = (phase - np.floor(phase)) * TABLE
    i = p.astype(np.int64)
    frac = p - i
    return table[i] + (table[i + 1] - table[i]) * frac


# Timbres: "bright" is heard at the note's start and fades to "dark" by the brightness decay.
TIMBRES = {
    "sine": {"bright": [1]},
    "triangle": {"bright": [1, 0, -1 / 9, 0, 1 / 25, 0, -1 / 49]},
    "square": {"bright": [1, 0, 1 / 3, 0, 1 / 5, 0, 1 / 7, 0, 1 / 9, 0, 1 / 11, 0, 1 / 13]},
    "saw": {"bright": [1 / h for h in range(1, 18)]},
    "flute": {"bright": [1, 0.35, 0.1, 0.04, 0.02]},
    "clarinet": {"bright": [1, 0.02, 0.5, 0.02, 0.28, 0.01, 0.14, 0, 0.07]},
    "strings": {"bright": [1, 0.55, 0.4, 0.28, 0.2, 0.15, 0.11, 0.08, 0.06, 0.04]},
    "brass": {"bright": [1, 0.85, 0.65, 0.5, 0.36, 0.26, 0.18, 0.12, 0.08], "dark": [1, 0.5, 0.25, 0.1], "brightness": 0.25},
    "organ": {"bright": [1, 0.9, 0.1, 0.6, 0, 0.15, 0, 0.35]},
    "choir": {"bright": [1, 0.3, 0.45, 0.12, 0.2, 0.05, 0.06]},
    "pluck": {"bright": [1 / h for h in range(1, 14)], "dark": [1, 0.2, 0.05], "brightness": 0.12},
    "harp": {"bright": [1, 0.6, 0.3, 0.2, 0.1, 0.05], "dark": [1, 0.1], "brightness": 0.3},
}
_TABLES = {}


def timbre_tables(name):
    if name not in _TABLES:
        timbre = TIMBRES[name]
        bright = harmonic_table(timbre["bright"])
        dark = harmonic_table(timbre["dark"]) if "dark" in timbre else None
        _TABLES[name] = (bright, dark, float(timbre.get("brightness", 0)))
    return _TABLES[name]


# Inharmonic voices: partials as [ratio, amplitude, seconds to fall to a tenth].
PARTIALS = {
    "bell": [[1, 1, 2.2], [2.0, 0.45, 1.2], [2.76, 0.5, 0.9], [5.4, 0.25, 0.4], [8.93, 0.12, 0.2]],
    "marimba": [[1, 1, 0.6], [3.93, 0.35, 0.12], [10.2, 0.1, 0.04]],
}


def decay_curve(n, tenth_seconds):
    """exp-like fall to 0.1 after tenth_seconds, by repeated multiplication (exact)."""
    if n <= 0:
        return np.zeros(0)
    ratio = 0.1 ** (1.0 / max(tenth_seconds * RATE, 1.0))
    c = np.full(n, ratio)
    c[0] = 1.0
    return np.multiply.accumulate(c)


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# ------------------------------------------------------------------ voices

def render_note(inst, midi, seconds):
    """One note of an instrument: `seconds` held, plus its release."""
    attack = float(inst.get("attack", 0.01))
    release = float(inst.get("release", 0.08))
    decay = float(inst.get("decay", 0.0))
    sustain = float(inst.get("sustain", 1.0))
    timbre = inst.get("timbre", "triangle")
    held = max(int(seconds * RATE), 1)
    rel = int(release * RATE)
    n = held + rel
    f = note_freq(midi)
    inc = np.full(n, f / RATE)
    vib = inst.get("vibrato")
    if vib and vib[0]:
        # Vibrato eases in over the first quarter second, as a player's would.
        t = np.arange(n)
        depth = float(vib[1]) / 12.0 * math.log(2)  # semitones as a ratio exponent, small
        ease = np.minimum(t / (0.25 * RATE), 1.0)
        inc = inc * (1.0 + depth * ease * lookup(_SINE, t * (float(vib[0]) / RATE)))
    phase = np.cumsum(inc)
    if timbre in PARTIALS:
        s = np.zeros(n)
        for ratio, amp, tenth in PARTIALS[timbre]:
            s += amp * lookup(_SINE, phase * ratio) * decay_curve(n, tenth)
        s /= sum(p[1] for p in PARTIALS[timbre])
    else:
        bright, dark, brightness = timbre_tables(timbre)
        s = lookup(bright, phase)
        if dark is not None:
            k = decay_curve(n, brightness)
            s = lookup(dark, phase) + (s - lookup(dark, phase)) * k
        det = inst.get("detune")
        if det:
            ph2 = phase * (1.0 + float(det) / 1731.234)  # cents: 1 + c/1731 is 2**(c/1200) to 0.01%
            s = 0.5 * (s + lookup(bright, ph2 + 0.25))
    env = np.ones(n)
    a = min(int(attack * RATE), n)
    if a > 0:
        env[:a] = np.arange(a) / a
    if decay > 0:
        d = decay_curve(n - a, decay)
        env[a:] = sustain + (1.0 - sustain) * d
    if rel > 0:
        env[held:] *= np.linspace(1.0, 0.0, n - held)
    return s * env


# ------------------------------------------------------------------ drums

class Drums:
    def __init__(self, seed):
        rs = np.random.RandomState(seed)
        self.noise = rs.uniform(-1.0, 1.0, RATE * 2)
        self.cache = {}

    def sweep(self, f0, f1, fall, seconds):
        n = int(seconds * RATE)
        k = decay_curve(n, fall)
        inc = (f1 + (f0 - f1) * k) / RATE
        return lookup(_SINE, np.cumsum(inc))

    def hit(self, kind):
        if kind in self.cache:
            return self.cache[kind]
        nz = self.noise
        if kind == "kick":
            n = int(0.3 * RATE)
            s = self.sweep(130, 42, 0.05, 0.3) * decay_curve(n, 0.22)
            s[: int(0.004 * RATE)] += 0.4 * nz[: int(0.004 * RATE)]
        elif kind == "boom":
            n = int(0.9 * RATE)
            s = self.sweep(80, 36, 0.15, 0.9) * decay_curve(n, 0.7)
        elif kind in ("tom", "lowtom"):
            f = 190 if kind == "tom" else 120
            n = int(0.35 * RATE)
            s = self.sweep(f * 1.4, f, 0.08, 0.35) * decay_curve(n, 0.25)
        elif kind == "snare":
            n = int(0.2 * RATE)
            body = self.sweep(240, 180, 0.05, 0.2) * decay_curve(n, 0.06)
            sn = nz[:n] - 0.6 * np.concatenate(([0.0], nz[: n - 1]))
            s = 0.45 * body + 0.6 * sn * decay_curve(n, 0.13)
        elif kind == "clap":
            n = int(0.18 * RATE)
            sn = nz[1000:1000 + n] - np.concatenate(([0.0], nz[1000:999 + n]))
            env = decay_curve(n, 0.1)
            for off in (0.0, 0.011, 0.022):
                o = int(off * RATE)
                env[o:] += 0.6 * decay_curve(n - o, 0.008)
            s = 0.4 * sn * env
        elif kind in ("hat", "openhat", "shaker", "crash"):
            length = {"hat": 0.05, "openhat": 0.25, "shaker": 0.08, "crash": 1.4}[kind]
            tenth = {"hat": 0.025, "openhat": 0.18, "shaker": 0.05, "crash": 1.0}[kind]
            n = int(length * RATE)
            base = nz[5000:5000 + n]
            prev = np.concatenate(([0.0], base[:-1]))
            hp = base - prev  # first difference: the noise's highs
            if kind == "shaker":
                hp = 0.5 * (hp + np.concatenate(([0.0], hp[:-1])))
                env = np.minimum(np.arange(n) / (0.02 * RATE), 1.0) * decay_curve(n, tenth)
            else:
                env = decay_curve(n, tenth)
            s = 0.35 * hp * env
        else:
            raise ValueError("unknown drum " + kind)
        n = len(s)
        fade = min(int(0.01 * RATE), n)
        s[n - fade:] *= np.linspace(1.0, 0.0, fade)
        self.cache[kind] = s
        return s


VELOCITY = {"X": 1.0, "x": 0.75, "o": 0.45}

# ------------------------------------------------------------------ composition


class Theme:
    def __init__(self, recipe):
        self.r = recipe
        self.path = recipe["path"]
        self.bpm = float(recipe["bpm"])
        self.beats = int(recipe.get("beats", 4))
        self.beat = 60.0 / self.bpm
        key = recipe["key"]
        self.tonic = NOTE_INDEX[key[0]] + (1 if "#" in key else -1 if "b" in key[1:] else 0)
        self.scale = MODES[recipe.get("mode", "major")]
        self.instruments = recipe["instruments"]
        self.sections = {}
        for name in recipe["sections"]:
            self.sections[name] = self.section(name, set())

    def section(self, name, seen):
        if name in seen:
            raise ValueError("%s: section %s is its own ancestor" % (self.path, name))
        s = self.r["sections"].get(name)
        if s is None:
            raise ValueError("%s: no section %s" % (self.path, name))
        if "like" in s:
            base = self.section(s["like"], seen | {name})
            merged = dict(base)
            merged["parts"] = dict(base.get("parts", {}))
            for k, v in s.items():
                if k == "parts":
                    for pk, pv in v.items():
                        if pv is None:
                            merged["parts"].pop(pk, None)
                        else:
                            merged["parts"][pk] = pv
                elif k != "like":
                    merged[k] = v
            return merged
        return s

    def degree(self, token, octave):
        """A scale-degree token ("5", "#4", "b7'", "3,") as a MIDI number."""
        m = re.fullmatch(r"([#b]*)([1-7])([',]*)", token)
        if not m:
            raise ValueError("%s: not a scale degree: %r" % (self.path, token))
        acc, deg, marks = m.groups()
        semis = self.scale[int(deg) - 1] + acc.count("#") - acc.count("b")
        semis += 12 * (marks.count("'") - marks.count(","))
        return 12 * (octave + 1) + self.tonic + semis

    def chord(self, token):
        """Chord token as semitone offsets from the tonic (root first)."""
        m = re.fullmatch(r"(b?)([1-7])([7^mos]*)", token)
        if not m:
            raise ValueError("%s: not a chord: %r" % (self.path, token))
        flat, deg, suffix = m.groups()
        d = int(deg) - 1
        def sc(i):
            return self.scale[i % 7] + 12 * (i // 7)
        root = sc(d) - (1 if flat else 0)
        third = sc(d + 2) - sc(d)
        fifth = sc(d + 4) - sc(d)
        if flat:  # a borrowed chord on a lowered degree: major
            third, fifth = 4, 7
        if "^" in suffix:
            third, fifth = 4, 7
        if "m" in suffix:
            third, fifth = 3, 7
        if "o" in suffix:
            third, fifth = 3, 6
        if "s" in suffix:
            third = 5
        tones = [0, third, fifth]
        if "7" in suffix:
            tones.append(sc(d + 6) - sc(d) if not flat else 10)
        return [root + t for t in tones]

    def bar_chords(self, section, bars):
        text = section.get("chords", "1")
        tokens = text.replace("|", " ").split()
        out = []  # (start beat within section, beats, chord)
        for b in range(bars):
            tok = tokens[b % len(tokens)]
            parts = tok.split(".")
            span = self.beats / len(parts)
            for i, p in enumerate(parts):
                out.append((b * self.beats + i * span, span, self.chord(p)))
        return out

    def section_bars(self, section):
        bars = int(section.get("bars", 0))
        if bars:
            return bars
        for part in section.get("parts", {}).values():
            if not part.split()[0] in ("pad", "arp", "bass", "stab"):
                beats = sum(b for _, b in self.melody(part))
                return int(math.ceil(beats / self.beats - 1e-9))
        return len(section.get("chords", "1").replace("|", " ").split())

    @staticmethod
    def melody(text):
        notes = []
        for tok in text.replace("|", " ").split():
            name, _, beats = tok.partition(":")
            notes.append((name, float(beats) if beats else 1.0))
        return notes

    def events(self, name, section, start_beat, bars, chords):
        """(start beat, beats, midi, velocity) for one part of one section."""
        inst = self.instruments[name]
        octave = int(inst.get("octave", 4))
        text = section["parts"][name]
        words = text.split()
        kind = words[0]
        out = []
        if kind == "pad":
            for at, span, ch in chords:
                for t in ch:
                    out.append((start_beat + at, span, 12 * (octave + 1) + self.tonic + t, 0.6))
        elif kind in ("arp", "bass", "stab"):
            step = float(words[1])
            pattern = words[2:]
            total = bars * self.beats
            i = 0
            t = 0.0
            while t < total - 1e-9:
                ch = [c for at, span, c in chords if at <= t + 1e-9 < at + span][0]
                p = pattern[i % len(pattern)]
                base = 12 * (octave + 1) + self.tonic
                if kind == "arp" and p != ".":
                    k = int(p)
                    out.append((start_beat + t, step, base + ch[k % len(ch)] + 12 * (k // len(ch)), 0.7))
                elif kind == "bass" and p not in ("r", "."):
                    off = {"R": 0, "3": ch[1], "5": ch[2], "8": 12, "7": ch[3] if len(ch) > 3 else 10, "-": -12}[p]
                    out.append((start_beat + t, step, base + ch[0] + off, 0.8))
                elif kind == "stab" and p in VELOCITY:
                    for c in ch:
                        out.append((start_beat + t, step, base + c, VELOCITY[p]))
                t += step
                i += 1
        else:
            t = 0.0
            for tok, beats in self.melody(text):
                if tok != "r":
                    out.append((start_beat + t, beats, self.degree(tok, octave), 0.8))
                t += beats
        return out

    def render(self):
        form = self.r["form"]
        plan = []  # (section, start beat, bars)
        beat = 0.0
        for name in form:
            s = self.sections[name]
            bars = self.section_bars(s)
            plan.append((s, beat, bars))
            beat += bars * self.beats
        total_beats = beat
        n = int(round(total_beats * self.beat * RATE))
        buses = {}
        for s, start, bars in plan:
            chords = self.bar_chords(s, bars)
            for name in s.get("parts", {}):
                if name not in self.instruments:
                    raise ValueError("%s: no instrument %s" % (self.path, name))
                bus = buses.setdefault(name, np.zeros(n))
                inst = self.instruments[name]
                legato = float(inst.get("legato", 0.92))
                for at, beats, midi, vel in self.events(name, s, start, bars, chords):
                    v = render_note(inst, midi, beats * self.beat * legato) * vel
                    self.place(bus, v, at)
        drums = Drums(int(self.r.get("seed", 7)))
        dbus = np.zeros(n)
        for s, start, bars in plan:
            pattern = s.get("drums")
            if not pattern:
                continue
            rows = self.r["drums"][pattern]
            for kind, row in rows.items():
                steps = len(row)
                for b in range(bars):
                    for i, ch in enumerate(row):
                        if ch in VELOCITY:
                            at = start + b * self.beats + i * self.beats / steps
                            self.place(dbus, drums.hit(kind) * VELOCITY[ch], at)
        mix = np.zeros(n)
        for name, bus in buses.items():
            inst = self.instruments[name]
            echo = inst.get("echo")
            if echo:
                delay = int(round(float(echo[0]) * self.beat * RATE))
                wet = np.zeros(n)
                g = 1.0
                for k in range(1, int(echo[2]) + 1):
                    g *= float(echo[1])
                    wet += g * np.roll(bus, k * delay)
                bus = bus + wet
            mix += float(inst.get("volume", 0.5)) * bus
        mix += float(self.r.get("drumVolume", 0.5)) * dbus
        return master(mix)

    def place(self, bus, v, at_beat):
        start = int(round(at_beat * self.beat * RATE))
        idx = (start + np.arange(len(v))) % len(bus)
        if len(v) >= len(bus):
            raise ValueError("%s: a note longer than the loop" % self.path)
        bus[idx] += v

    def seconds(self):
        return sum(self.section_bars(self.sections[f]) for f in self.r["form"]) * self.beats * self.beat


def master(mix):
    """Loudness to TARGET_RMS, peaks rounded off smoothly below full scale, 16-bit."""
    rms = float(np.sqrt(np.mean(mix * mix)))
    x = mix * (TARGET_RMS / rms if rms > 0 else 0.0)
    knee = 0.7
    a = np.abs(x)
    over = a > knee
    z = (a[over] - knee) / (1.0 - knee)
    a[over] = knee + (1.0 - knee) * 0.97 * z / (1.0 + z)  # never above 0.99
    y = np.sign(x) * a
    return np.round(y * 32767).astype("<i2")


# ------------------------------------------------------------------ files


def load_recipes(path=RECIPES):
    with open(path) as f:
        return json.load(f)["themes"]


def load_lock():
    try:
        with open(LOCK) as f:
            return json.load(f)
    except OSError:
        return {}


def sha(data):
    return hashlib.sha256(data).hexdigest()


def ogg_path(theme_path):
    if ".." in theme_path.split("/") or theme_path.startswith("/"):
        raise ValueError("%s: a theme path stays below assets/" % theme_path)
    return os.path.join(ROOT, "assets", theme_path + ".ogg")


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(pcm, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(OGGENC + ["-o", target, "-"], input=pcm.tobytes(), check=True)


def sox_stats(path):
    """RMS level (dB), length (s) and the decoded samples of an Ogg file, through sox."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-"],
                         check=True, capture_output=True).stdout
    pcm = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    err = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+)", err).group(1))
    length = float(re.search(r"Length s\s+([\d.]+)", err).group(1))
    return rms, length, pcm


def joint(decoded, source):
    """The sample step across the wrap of the decoded loop, the same step in the rendered PCM
    (by construction a step like any other), and the 99.9th percentile of the decoded loop's
    steps: a click at the joint would stand far above them."""
    steps = np.abs(np.diff(decoded))
    wrap = abs(decoded[0] - decoded[-1])
    src = source.astype(np.float64) / 32768.0
    return wrap, abs(src[0] - src[-1]), float(np.percentile(steps, 99.9))


def measure(themes, pcms):
    rows = []
    for r in themes:
        target = ogg_path(r["path"])
        rms, length, decoded = sox_stats(target)
        wrap, source_wrap, p999 = joint(decoded, pcms[r["path"]])
        rows.append(dict(path=r["path"], length=length, rms=rms, wrap=wrap, source_wrap=source_wrap, p999=p999,
                         size=os.path.getsize(target)))
    return rows


def check_measurements(rows):
    bad = []
    for m in rows:
        if m["length"] < MIN_SECONDS:
            bad.append("%s: lasts %.1f s, under %.0f s" % (m["path"], m["length"], MIN_SECONDS))
        if m["wrap"] > m["p999"]:
            bad.append("%s: the loop joint steps %.4f, more than 99.9%% of its samples do (%.4f)" % (m["path"], m["wrap"], m["p999"]))
    levels = [m["rms"] for m in rows]
    if levels and max(levels) - min(levels) > LOUDNESS_SPREAD_DB:
        bad.append("themes differ in loudness by %.2f dB (RMS %s), more than %.0f dB" % (
            max(levels) - min(levels), ", ".join("%.1f" % v for v in levels), LOUDNESS_SPREAD_DB))
    return bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("paths", nargs="*", help="themes to render (default: all)")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--check", action="store_true", help="verify recipes, files and measurements; write nothing")
    ap.add_argument("--measure", action="store_true", help="print length, joint and loudness of each theme")
    ap.add_argument("--wav", metavar="DIR", help="also write each rendered theme as DIR/NAME.wav")
    args = ap.parse_args()
    themes = load_recipes()
    if args.list:
        for r in themes:
            print("%-28s %s %-10s %3d bpm  %.1f s" % (r["path"], r["key"], r.get("mode", "major"), r["bpm"], Theme(r).seconds()))
        return 0
    wanted = set(args.paths)
    unknown = wanted - {r["path"] for r in themes}
    if unknown:
        print("no theme: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 1
    chosen = [r for r in themes if not wanted or r["path"] in wanted]
    lock = load_lock()
    problems = []
    pcms = {}
    for r in chosen:
        path = r["path"]
        pcm = pcms[path] = Theme(r).render()
        digest = sha(pcm.tobytes())
        target = ogg_path(path)
        if args.wav:
            os.makedirs(args.wav, exist_ok=True)
            write_wav(os.path.join(args.wav, os.path.basename(path) + ".wav"), pcm)
        if args.check or args.measure:
            if args.measure:
                continue
            entry = lock.get(path, {})
            if entry.get("pcm") != digest:
                problems.append("%s: the recipe no longer gives the stored theme (run music.py %s)" % (path, path))
            try:
                with open(target, "rb") as f:
                    if sha(f.read()) != entry.get("ogg"):
                        problems.append("%s: was not encoded from its recipe (run music.py %s)" % (os.path.relpath(target, ROOT), path))
            except OSError:
                problems.append("%s: missing (run music.py %s)" % (os.path.relpath(target, ROOT), path))
            continue
        encode(pcm, target)
        with open(target, "rb") as f:
            lock[path] = {"pcm": digest, "ogg": sha(f.read())}
        print("%s  %.2f s  %d bytes" % (os.path.relpath(target, ROOT), len(pcm) / RATE, os.path.getsize(target)))
    if args.measure:
        rows = measure(chosen, pcms)
        print("%-28s %7s %7s %7s %7s %7s %8s" % ("theme", "length", "RMS dB", "joint", "(PCM)", "p99.9", "bytes"))
        for m in rows:
            print("%-28s %6.2fs %7.2f %7.4f %7.4f %7.4f %8d" % (
                m["path"], m["length"], m["rms"], m["wrap"], m["source_wrap"], m["p999"], m["size"]))
        levels = [m["rms"] for m in rows]
        print("%d themes, %.1f s, %d bytes; loudness spread %.2f dB" % (
            len(rows), sum(m["length"] for m in rows), sum(m["size"] for m in rows), max(levels) - min(levels)))
        return 0
    if not args.check:
        lock = {k: v for k, v in sorted(lock.items()) if k in {r["path"] for r in themes}}
        with open(LOCK, "w") as f:
            json.dump(lock, f, indent=1, sort_keys=True)
            f.write("\n")
    if args.check and not problems:
        problems += check_measurements(measure(chosen, pcms))
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
