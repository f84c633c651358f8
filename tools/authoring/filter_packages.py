#!/usr/bin/env python3
"""Writes the example filter packages under examples/filters/, older-style packages whose main scripts
the runtime ships, so the filter loader runs its own copies with the package folder as the resource
folder:

- dolly: "filter/dollymain.lua" with the marker filter/resource/material/dramadolly.shader (the
  dramatic dolly zoom) and its looping clip sounds/dolly.wav;
- dollymouth: "filter/dollymain.lua" with the marker dolly.shader (the mouth-triggered dolly zoom), its
  start clip sounds/start.wav and the clip sounds/jump.wav of the open mouth;
- splitscreen: "filter/spiltscreenmain.lua" (panes stepping as the face leaves);
- historicalrgb: "filter/historicalrgbmain.lua" (channels from past frames);
- ripple: "filter/ripplemain.lua" with the clip sounds/drop.wav played for each ripple;
- mlaa: "filter/mlaamain" (the anti-aliasing post effect "mlaa" on the filter's camera).

The clips are short sine tones (16-bit mono WAV, 22050 Hz). Render them over
examples/recordings/gesture-walk (open mouth, index finger, frames without anyone).

    python3 tools/authoring/filter_packages.py            # rewrite the packages
    python3 tools/authoring/filter_packages.py --check    # fail when the committed files differ

Standard library only.
"""
import io
import json
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(frequency, seconds):
    """A sine tone fading out, as WAV bytes."""
    out = io.BytesIO()
    with wave.open(out, "wb") as clip:
        clip.setnchannels(1)
        clip.setsampwidth(2)
        clip.setframerate(RATE)
        count = int(RATE * seconds)
        samples = (int(12000 * (1 - n / count) * math.sin(2 * math.pi * frequency * n / RATE)) for n in range(count))
        clip.writeframes(b"".join(struct.pack("<h", s) for s in samples))
    return out.getvalue()


def config(filter_block):
    return (json.dumps({"filter": filter_block}, indent=2) + "\n").encode()


def packages():
    """Every file of the packages: path below examples/filters to bytes."""
    return {
        "dolly/config.json": config({"mainscript": "filter/dollymain.lua", "Sound": "sounds/dolly.wav"}),
        "dolly/filter/resource/material/dramadolly.shader":
            b"// Marks this package as the dramatic dolly zoom: the runtime runs its own copy.\n",
        "dolly/sounds/dolly.wav": tone(220.0, 0.4),
        "dollymouth/config.json": config({"mainscript": "filter/dollymain.lua",
                                          "Sound": {"SoundA": "sounds/start.wav", "SoundB": "sounds/jump.wav"}}),
        "dollymouth/filter/resource/material/dolly.shader":
            b"// Marks this package as the mouth-triggered dolly zoom: the runtime runs its own copy.\n",
        "dollymouth/sounds/start.wav": tone(330.0, 0.3),
        "dollymouth/sounds/jump.wav": tone(880.0, 0.3),
        "splitscreen/config.json": config({"mainscript": "filter/spiltscreenmain.lua"}),
        "historicalrgb/config.json": config({"mainscript": "filter/historicalrgbmain.lua"}),
        "ripple/config.json": config({"mainscript": "filter/ripplemain.lua", "Sound": "sounds/drop.wav"}),
        "ripple/sounds/drop.wav": tone(660.0, 0.25),
        "mlaa/config.json": config({"mainscript": "filter/mlaamain"}),
    }


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                                         "filters"))
    for name, data in packages().items():
        path = os.path.join(root, name)
        if "--check" in sys.argv:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                raise SystemExit("examples/filters/%s is not what the tool makes: run it" % name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if "--check" not in sys.argv:
        print("wrote", root)


if __name__ == "__main__":
    main()
