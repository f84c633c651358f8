#!/usr/bin/env python3
"""Writes the example big-mouth package examples/bigmouth: a mini-game package whose lightgame block
names the runtime's built-in big-mouth game ("game/bigmouthgame.lua"), which runs from the runtime's
own folder "docs:lightgame/bigmouth" wherever the package lies. Each of up to three persons gets a
magnified crop of the camera picture over the mouth, the larger the wider the mouth opens; the
package itself holds nothing but its config.json.

    python3 tools/authoring/bigmouth_package.py examples/bigmouth

Standard library only.
"""
import json
import pathlib
import sys

BUILTIN_GAME = "game/bigmouthgame.lua"


def package(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    config = {"version": 1, "lightgame": {"mainscript": BUILTIN_GAME}}
    (out / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: bigmouth_package.py FOLDER")
    package(sys.argv[1])
