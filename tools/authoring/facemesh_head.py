#!/usr/bin/env python3
"""Writes the example package examples/facemeshhead: a mini-game package whose main script drives the
face-mesh model "facemesh" itself, as a caller of the model does: it loads the package's face-mesh
configuration (facemesh.json, in the folder the game's Initialize is handed) in the game's Initialize, calls the model's Update every frame and its
ReleaseResource at the game's Exit. A load refused because no camera frame has come yet (the model
reads the video size when it loads) is tried again at the next frame.

The face mesh (facemesh.mesh) is the bilinear face tracker's own mesh: 1040 vertices in the tracker's
order, 40 columns by 26 rows (the nose tip at vertex 580, counted from 1), with the triangles, texture
coordinates and painted mask of examples/facemesh (tools/authoring/facemesh_package.py): the mask's
bright green nose tip lies on the nose-tip vertex. The model writes the tracked vertices into it every
frame and places it at the tracked head pose; its camera "TrackingCamera" (perspective, as
`use_persp` asks) draws it over the camera picture.

    python3 tools/authoring/facemesh_head.py gltf /tmp/facemeshhead
    build/ci/tools/glimmora/glimmora mesh import /tmp/facemeshhead/facemesh.gltf examples/facemeshhead
    python3 tools/authoring/facemesh_head.py package examples/facemeshhead

Standard library only (and the generators beside it).
"""
import json
import pathlib

import facemesh_package
import scene_json

MAIN_SCRIPT = "main.lua"
CONFIG = "facemesh.json"

MAIN_TEXT = """-- The face-mesh head: the face-mesh model driven by the game's lifecycle.
local facemesh = require "facemesh"

local game = {}

function game:Initialize(camera, config, rootdir, rootconfig)
  facemesh.Initialize()
  self.config = rootdir .. "%s"
  self.loaded = facemesh.LoadConfig(self.config)
end

-- Before the first camera frame the video size is not known and the load is refused (logged);
-- it is tried again at the next frame until it holds.
function game:Update(frameTime)
  if not self.loaded then
    self.loaded = facemesh.LoadConfig(self.config)
  end
  facemesh.Update(frameTime)
end

function game:Exit()
  facemesh.ReleaseResource()
end

return game
""" % CONFIG


def facemesh_config():
    return {
        "tracking": {"use_persp": True, "config": "bilinear.json", "bin": "bilinear.bin",
                     "global": "global.json", "rigid_prior": "rigid_prior.bin"},
        "zPosition": 0,
        "renderbefore": False,
        "face": {"mesh": "facemesh.mesh", "render": "mask.material", "texture": "mask.png"},
    }


def gltf(folder):
    facemesh_package.gltf(folder)


def package(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    config = {"version": 1, "lightgame": {"mainscript": MAIN_SCRIPT}}
    (out / "config.json").write_text(json.dumps(config, indent=2) + "\n")
    (out / MAIN_SCRIPT).write_text(MAIN_TEXT)
    scene_json.write_json(out / CONFIG, facemesh_config())
    (out / "mask.png").write_bytes(facemesh_package.texture())
    (out / "mask.material").write_text(facemesh_package.MATERIAL_TEXT)
    (out / "mask.shader").write_text(facemesh_package.SHADER_TEXT)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, package=package)
