#!/usr/bin/env python3
"""Writes the example mini-game examples/manipulators: particle emitters bound to the open mouth.

The game script builds three helpers in its Initialize:
  - a slow-down manipulator over a snow emitter on the open-mouth trigger (code 4), with the game's
    two sounds (SoundA while the mouth is open, SoundB while it is closed): while the mouth stays
    open the snow slows down to a stop at ACC per second and follows the mouth's movement;
  - a switch manipulator on the same trigger over a calm emitter (mouth closed) and a burst emitter
    (mouth open), the burst's width scaled by the sound level through a curve;
  - a model animation whose tree gives person 1 a halo emitter, under a directional light and a sky
    box of six faces (one colour each, in the engine's cube-face order from front).

    python3 tools/authoring/manipulator_package.py examples/manipulators
"""
import json
import pathlib
import sys

from scene_json import png

OPEN_MOUTH = 4
ACC = 0.5
SKY = {"front": (200, 60, 60), "back": (60, 200, 60), "top": (60, 60, 200), "bottom": (200, 200, 60),
       "left": (200, 60, 200), "right": (60, 200, 200)}

GAME = f"""-- The manipulators' game: snow that slows while the mouth is open, a calm emitter that turns into
-- a burst, and a halo on person 1 run by the model animation.
local slowdown = require "lightgame.manipulatepartical.slowdown"
local switch = require "lightgame.manipulatepartical.switch"
local modelanimation = require "lightgame.modelanimation.modelanimation"
local OPEN_MOUTH = {OPEN_MOUTH}
local game = {{}}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.snow = slowdown(rootdir .. "fx/snow.json", OPEN_MOUTH, {ACC}, config.soundA, config.soundB)
  self.snow:SetLocalPosition(0, 0.6, 0)
  self.swap = switch(rootdir .. "fx/calm.json", rootdir .. "fx/burst.json", OPEN_MOUTH, config.soundA, config.soundB)
  self.swap:SetLocalPosition(0, -0.4, 0)
  self.swap:RegisterGlobalScaleCallback("X", {{{{0, 1}}, {{1, 2}}}})
  self.animation = modelanimation.new(camera, rootdir, "tree.json", rootconfig.lightgame)
end
function game:Update(def)
  self.snow:Update(def)
  self.swap:Update(def)
  self.animation:Update(def)
end
function game:OnRecordStart() self.animation:OnRecordStart() end
function game:Exit()
  self.snow:Exit()
  self.swap:Exit()
  self.animation:Exit()
end
return game
"""


def emitter(density, life, speed, size, colour, radius):
    """A CPU emitter of round sparks: particles a second, seconds, units a second, size, RGB 0..1."""
    def constant(kind, *value):
        return {"Affect": kind, "DataType": 0, "Constant": True, "Value": list(value)}
    return {"Type": "CPU", "Data": {
        "Affector": [constant(0, density), constant(1, life), constant(2, speed), constant(4, size),
                     constant(6, *colour, 1.0),
                     {"Affect": 22, "Center": [0, 0, 0], "Radius": radius, "EmitterFromShell": False}],
        "Textures": [{"Path": "spark.png", "Slot": 0}],
        "Pass": [{"TextureIndex": [1], "Parameters": []}]}}


def spark():
    """A white disc fading to its edge, 16 x 16 RGBA."""
    rows = []
    for y in range(16):
        row = b""
        for x in range(16):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 / 8
            row += bytes((255, 255, 255, max(0, int(255 * (1 - d)))))
        rows.append(row)
    return png(16, 16, rows, colour_type=6)


def tree():
    return {"root": "person", "nodes": {
        "person": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "halo"},
        "halo": {"name": "ParticleScope", "id": "halo", "properties": {"a": "fx/halo.json"}, "child": "run"},
        "run": {"name": "ParticleUpdate"}}}


def write_json(path, value):
    path.write_text(json.dumps(value, indent=2) + "\n")


def package(folder):
    root = pathlib.Path(folder)
    (root / "fx").mkdir(parents=True, exist_ok=True)
    (root / "sky").mkdir(exist_ok=True)
    (root / "fx" / "spark.png").write_bytes(spark())
    write_json(root / "fx" / "snow.json", emitter(60, 2.0, 0.3, 0.01, (0.9, 0.95, 1.0), 0.6))
    write_json(root / "fx" / "calm.json", emitter(20, 1.5, 0.1, 0.008, (0.3, 0.6, 1.0), 0.2))
    write_json(root / "fx" / "burst.json", emitter(120, 0.8, 0.8, 0.012, (1.0, 0.6, 0.2), 0.1))
    write_json(root / "fx" / "halo.json", emitter(30, 1.0, 0.2, 0.006, (1.0, 0.9, 0.3), 0.15))
    for name, colour in SKY.items():
        (root / "sky" / (name + ".png")).write_bytes(png(4, 4, [bytes(colour) * 4] * 4))
    # The clips are the host's to play; the desktop render only logs them.
    (root / "open.wav").write_bytes(b"RIFF")
    (root / "closed.wav").write_bytes(b"RIFF")
    write_json(root / "tree.json", tree())
    (root / "main.lua").write_text(GAME)
    write_json(root / "config.json", {"version": 1, "lightgame": {
        "mainscript": "main.lua", "SoundA": "open.wav", "SoundB": "closed.wav",
        "lightdirection": "0,-1,-1", "lightcolor": "1,0.95,0.9", "ambientcolor": "0.3,0.3,0.3",
        "skybox": ["ress:sky/" + name + ".png" for name in SKY]}})


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    package(sys.argv[1])
