#!/usr/bin/env python3
"""Halvik's sound synthesiser: renders the sound effects listed in sounds.json into 16-bit
mono .wav files under assets/ (the music is music.py's). Python standard library only, and
deterministic: the same recipe always gives the same bytes, so regenerated files diff clean.

    python3 tools/audio/synth.py                 # every recipe
    python3 tools/audio/synth.py Audio/Jump ...  # only these
    python3 tools/audio/synth.py --list
    python3 tools/audio/synth.py --check         # fails when a committed file differs

Recipes (sounds.json, "sounds" list):

  Effect: {"path": "Audio/Jump", "gain": 0.8, "layers": [LAYER, ...]}
    LAYER keys (all optional but wave/freq/duration):
      wave       "sine" | "square" | "triangle" | "saw" | "noise"
      freq       Hz at the start; freqEnd Hz at the end (a sweep), sweep "exp" | "lin"
      start      seconds of silence before the layer, duration seconds it lasts
      attack, decay, release  seconds; sustain 0..1 (level after decay)
      volume     0..1; duty 0..1 for square waves
      vibrato    [Hz, semitones]; arp [semitones...] with arpRate steps per second
      lowpass    cut-off Hz (one-pole); noise layers use freq as their pitch of change
"""
import argparse
import io
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
def oscillator(wave_name, phase, duty, rng_state):
    p = phase % 1.0
    if wave_name == "sine":
        return math.sin(2 * math.pi * p)
    if wave_name == "square":
        return 1.0 if p < duty else -1.0
    if wave_name == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if wave_name == "saw":
        return 2 * p - 1
    raise ValueError("unknown wave " + wave_name)


def envelope(t, length, attack, decay, sustain, release):
    if t < attack:
        return t / attack if attack > 0 else 1.0
    t2 = t - attack
    level = sustain + (1 - sustain) * max(0.0, 1 - t2 / decay) if decay > 0 else sustain
    if t > length - release and release > 0:
        level *= max(0.0, (length - t) / release)
    return level


def render_layer(layer, rng, out, offset=0):
    """Adds one layer into `out` (a list of floats), starting at sample `offset`."""
    w = layer.get("wave", "sine")
    f0 = float(layer.get("freq", 440))
    f1 = float(layer.get("freqEnd", f0))
    sweep = layer.get("sweep", "exp")
    dur = float(layer["duration"])
    start = int(float(layer.get("start", 0)) * RATE) + offset
    attack = float(layer.get("attack", 0.005))
    decay = float(layer.get("decay", 0.0))
    sustain = float(layer.get("sustain", 1.0))
    release = float(layer.get("release", min(0.05, dur / 2)))
    vol = float(layer.get("volume", 0.5))
    duty = float(layer.get("duty", 0.5))
    vib = layer.get("vibrato", [0, 0])
    arp = layer.get("arp", [0])
    arp_rate = float(layer.get("arpRate", 0))
    lowpass = layer.get("lowpass")
    alpha = 1.0
    if lowpass:
        rc = 1.0 / (2 * math.pi * float(lowpass))
        alpha = (1.0 / RATE) / (rc + 1.0 / RATE)
    n = int(dur * RATE)
    phase = 0.0
    held = rng.uniform(-1, 1)
    filt = 0.0
    for i in range(n):
        t = i / RATE
        k = t / dur if dur > 0 else 0
        if sweep == "lin" or f0 <= 0 or f1 <= 0:
            f = f0 + (f1 - f0) * k
        else:
            f = f0 * (f1 / f0) ** k
        if arp_rate > 0:
            f *= 2 ** (arp[int(t * arp_rate) % len(arp)] / 12)
        if vib[0]:
            f *= 2 ** (vib[1] * math.sin(2 * math.pi * vib[0] * t) / 12)
        if w == "noise":
            prev = phase
            phase += f / RATE
            if int(phase) != int(prev):
                held = rng.uniform(-1, 1)
            s = held
        else:
            s = oscillator(w, phase, duty, None)
            phase += f / RATE
        filt += alpha * (s - filt)
        value = filt * vol * envelope(t, dur, attack, decay, sustain, release)
        j = start + i
        if j >= len(out):
            out.extend([0.0] * (j - len(out) + 1))
        out[j] += value


def render_effect(recipe, rng):
    out = []
    for layer in recipe["layers"]:
        render_layer(layer, rng, out)
    tail = int(0.01 * RATE)  # a few silent samples so the end never clicks
    out.extend([0.0] * tail)
    return out


def wav_bytes(samples, gain):
    peak = max((abs(s) for s in samples), default=0.0)
    scale = gain / peak if peak > 0 else 0.0
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s * scale)) * 32767))
        frames += struct.pack("<h", v)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return out.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("paths", nargs="*", help="recipe paths to render (default: all)")
    ap.add_argument("--recipes", default=os.path.join(HERE, "sounds.json"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = ap.parse_args()
    with open(args.recipes) as f:
        book = json.load(f)
    recipes = [("sound", r) for r in book.get("sounds", [])]
    if args.list:
        for kind, r in recipes:
            print("%-6s %s" % (kind, r["path"]))
        return 0
    wanted = set(args.paths)
    unknown = wanted - {r["path"] for _, r in recipes}
    if unknown:
        print("no recipe for: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 1
    stale = 0
    for kind, r in recipes:
        if wanted and r["path"] not in wanted:
            continue
        path = r["path"]
        if ".." in path.split("/") or path.startswith("/"):
            print("%s: a recipe path stays below assets/" % path, file=sys.stderr)
            return 1
        rng = random.Random(r.get("seed", path))
        samples = render_effect(r, rng)
        target = os.path.join(args.assets, path + ".wav")
        data = wav_bytes(samples, float(r.get("gain", 0.8)))
        if args.check:
            try:
                with open(target, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("%s: differs from its recipe (run synth.py %s)" % (os.path.relpath(target, ROOT), path))
                stale += 1
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
        print("%s  %.2f s" % (os.path.relpath(target, ROOT), len(samples) / RATE))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
