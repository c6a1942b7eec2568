#!/usr/bin/env python3
"""Renders the world-object music of world_sounds.json with Halvik's synthesiser (synth.py):
the world-map and dungeon loops (the town, battle and boss loops are in sounds.json).
Arguments go on to synth.py:

    python3 tools/audio/world_sounds.py            # every recipe
    python3 tools/audio/world_sounds.py --check    # fails when a committed file differs
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import synth  # noqa: E402

if __name__ == "__main__":
    sys.argv = [sys.argv[0], "--recipes", os.path.join(HERE, "world_sounds.json")] + sys.argv[1:]
    sys.exit(synth.main())
