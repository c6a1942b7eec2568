#!/usr/bin/env python3
"""Renders the enemy and level-furniture sounds of enemies_sounds.json with Halvik's
synthesiser (synth.py): shots, the dragon's breath, the shark's forcefield and the breaking
obstacles. Arguments go on to synth.py:

    python3 tools/audio/enemies_sounds.py            # every recipe
    python3 tools/audio/enemies_sounds.py --check    # fails when a committed file differs
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import synth  # noqa: E402

if __name__ == "__main__":
    sys.argv = [sys.argv[0], "--recipes", os.path.join(HERE, "enemies_sounds.json")] + sys.argv[1:]
    sys.exit(synth.main())
