#!/usr/bin/env python3
"""Writes the shape-model head that the blendshape transfer demo page (blendshapetransfer_main) loads:
docs:girlHead/blendshapemeshes.json with its meshes and palette, and the test expression
docs:Girl_blendshape/test_weight_1.json. In world units, seen by the demo's camera from (0, 0, 1):

  face        a skin quad at z = FACE_Z with markers from one palette texture: the brows (brown), the
              mouth (dark) and the smile corners (red); its targets move them: "jawOpen" the mouth down,
              "jawLeft" and "jawRight" sideways, "jawForward" forward, "mouthSmile" the corners up,
              "eyeBlink_L" and "eyeBlink_R" the brows down over the eyes;
  eyes        a white quad each with a dark pupil PUPIL_DEPTH in front of it, so that a turn shows;
  lower teeth a white bar under the mouth, and the tongue a red quad above it (the jaw parts);
  stationary  a yellow bar above the head ("hat").

Every part draws unlit with comm:documents/material/simple.material.

    python3 tools/authoring/shapemodel_head.py gltf /tmp/shapehead
    for m in face eye teeth tongue hat; do
      build/ci/tools/glimmora/glimmora mesh import /tmp/shapehead/$m.gltf resources/docs/girlHead/$m
    done
    python3 tools/authoring/shapemodel_head.py docs resources/docs
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from emoji_head import BROWN, DARK, PALETTE, RED, SKIN, WHITE, YELLOW, mesh_gltf, png, quad  # noqa: E402

FACE_Z = -2.0
FACE_HALF = (0.75, 0.95)
BROWS = ((-0.3, 0.45), (0.3, 0.45))
BROW_HALF = (0.15, 0.03)
MOUTH, MOUTH_HALF = (0.0, -0.45), (0.22, 0.05)
SMILE_CORNERS, SMILE_HALF = ((-0.27, -0.45), (0.27, -0.45)), (0.04, 0.03)
EYE_HALF, PUPIL_HALF, PUPIL_DEPTH = (0.13, 0.09), (0.045, 0.045), 0.3
EYES = {"left": (-0.3, 0.25, -1.6), "right": (0.3, 0.25, -1.6)}
TEETH = {"pos": [0.0, -0.62, -1.8], "left": 0.1, "forward": 0.05, "rot": 20}
TONGUE = {"pos": [0.0, -0.57, -1.75], "left": 0.15, "forward": 0.08, "rot": 25}
HAT = [0.0, 1.1, -1.9]
MATERIAL = "comm:documents/material/simple.material"
TARGETS = ("jawOpen", "jawLeft", "jawRight", "jawForward", "mouthSmile", "eyeBlink_L", "eyeBlink_R")
# The quads of the face: 0 skin, 1 and 2 brows, 3 mouth, 4 and 5 smile corners.
MOVES = {
    "jawOpen": [(3, (0.0, -0.12, 0.0)), (4, (0.0, -0.08, 0.0)), (5, (0.0, -0.08, 0.0))],
    "jawLeft": [(3, (-0.1, 0.0, 0.0)), (4, (-0.1, 0.0, 0.0)), (5, (-0.1, 0.0, 0.0))],
    "jawRight": [(3, (0.1, 0.0, 0.0)), (4, (0.1, 0.0, 0.0)), (5, (0.1, 0.0, 0.0))],
    "jawForward": [(3, (0.0, 0.0, 0.05))],
    "mouthSmile": [(4, (0.0, 0.08, 0.0)), (5, (0.0, 0.08, 0.0))],
    "eyeBlink_L": [(1, (0.0, -0.1, 0.0))],
    "eyeBlink_R": [(2, (0.0, -0.1, 0.0))],
}
TEST_WEIGHTS = {"jawOpen": 0.6, "jawLeft": 0.3, "mouthSmile": 0.8, "eyeBlink_L": 0.5}


def assets():
    face = [quad((0.0, 0.0), FACE_HALF, FACE_Z, SKIN)]
    face += [quad(b, BROW_HALF, FACE_Z + 0.01, BROWN) for b in BROWS]
    face += [quad(MOUTH, MOUTH_HALF, FACE_Z + 0.01, DARK)]
    face += [quad(c, SMILE_HALF, FACE_Z + 0.02, RED) for c in SMILE_CORNERS]
    return {
        "face": mesh_gltf("face", face, TARGETS, MOVES),
        "eye": mesh_gltf("eye", [quad((0.0, 0.0), EYE_HALF, 0.0, WHITE),
                                 quad((0.0, 0.0), PUPIL_HALF, PUPIL_DEPTH, DARK)]),
        "teeth": mesh_gltf("teeth", [quad((0.0, 0.0), (0.16, 0.025), 0.0, WHITE)]),
        "tongue": mesh_gltf("tongue", [quad((0.0, 0.0), (0.09, 0.04), 0.0, RED)]),
        "hat": mesh_gltf("hat", [quad((0.0, 0.0), (0.5, 0.06), 0.0, YELLOW)]),
    }


def gltf(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, asset in assets().items():
        (folder / (name + ".gltf")).write_text(json.dumps(asset))


def docs(folder):
    folder = pathlib.Path(folder)
    head = folder / "girlHead"
    head.mkdir(parents=True, exist_ok=True)
    (head / "palette.png").write_bytes(png(len(PALETTE), 1, [PALETTE]))
    texture = "docs:girlHead/palette.png"

    def part(mesh, pos):
        return {"texture": texture, "mesh": "docs:girlHead/%s/%s.mesh" % (mesh, mesh), "pos": list(pos)}

    def jaw(mesh, section):
        entry = part(mesh, section["pos"])
        entry["trans_jaw_left"] = {"weight": section["left"]}
        entry["trans_jaw_forward"] = {"weight": section["forward"]}
        entry["rot_angle"] = {"weight": section["rot"]}
        return entry

    hat = part("hat", HAT)
    hat["name"] = "hat"
    meshes = {
        "face": {"render": MATERIAL, "texture": texture, "mesh": "docs:girlHead/face/face.mesh"},
        "blendshape": {"path": "docs:girlHead/face/face_", "models": list(TARGETS)},
        "eyes": {side: part("eye", pos) for side, pos in EYES.items()},
        "lower_teeth": jaw("teeth", TEETH),
        "tongue": jaw("tongue", TONGUE),
        "stationary": [hat],
    }
    (head / "blendshapemeshes.json").write_text(json.dumps(meshes, indent=2) + "\n")
    weights = folder / "Girl_blendshape"
    weights.mkdir(parents=True, exist_ok=True)
    (weights / "test_weight_1.json").write_text(json.dumps(TEST_WEIGHTS, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"gltf": gltf, "docs": docs}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit("usage: shapemodel_head.py gltf|docs FOLDER")
    commands[sys.argv[1]](sys.argv[2])
