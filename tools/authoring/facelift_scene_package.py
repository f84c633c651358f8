#!/usr/bin/env python3
"""Writes the example face-lift editor package examples/faceliftscene: an effect-editor scene whose
node "facelift" carries the face-lift editor behaviour "FaceliftBehavior" over the camera video.

The scene holds one camera (seeing the default layer, drawing over the package scene's input quad as
the scene-sticker example's does) and the node "facelift" with a face recognition (faces and their
foreheads, Type 33) and the behaviour, whose members name that camera and that recognition, keep
"Video" (Video_Image 1) and "Open" (EnableFaceLift 1), which the behaviour takes as the author's choice only once it has built
its face quad: the saved scene's preview shows the face unlifted until the author opens the lift,
then every one of the fifteen warp libraries is at full strength on the face the recognition finds.
Its child "bg", the background that shows a test image in the image mode, stays hidden in the video
mode.

    python3 tools/authoring/facelift_scene_package.py scene /tmp/faceliftscene.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/faceliftscene.json examples/faceliftscene/scene.bundle
    python3 tools/authoring/facelift_scene_package.py package examples/faceliftscene

examples/faceliftimage: the same scene in the image mode (Video_Image 2): "bg" shows the test image
face.png, the first frame of the recording face-walk, through "docs:material/facelift_editor_background.material",
and the behaviour warps it with the landmarks of face.json (value0: feature_points, the frame's 106
landmarks and the 23 forehead points of our landmark model, in the image's pixels; pitch_yaw_roll).

    python3 tools/authoring/facelift_scene_package.py image-scene /tmp/faceliftimage.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/faceliftimage.json examples/faceliftimage/scene.bundle
    python3 tools/authoring/facelift_scene_package.py image-package examples/faceliftimage
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

BEHAVIOR = "comm:script/behavior/facelift_behavior.lua"
QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
FACES_AND_FOREHEADS = 1 | 32  # the recognition's cvFace and cvForeheadDetection
VIDEO, IMAGE, OPEN = 1, 2, 1
BACKGROUND = "docs:material/facelift_editor_background.material"
RECORDING = pathlib.Path(__file__).resolve().parents[2] / "examples" / "recordings" / "face-walk"
POINT_SIZE = (720, 1280)  # the recording's points are pixels of this camera picture

SCENE = scene_json.Scene("f1a7e11f0000000000000000%08x")


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def facelift_node(n, camera, mode=VIDEO):
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(n + 2),
                   "Enable": True, "Mode": 1.0, "Type": float(FACES_AND_FOREHEADS), "ShareCV": True,
                   "Active": True}
    members = {"__typename": "FaceliftBehavior", "Camera": reference(camera), "Recognition": reference(n + 2),
               "EnableFaceLift": float(OPEN), "Video_Image": float(mode)}
    if mode == IMAGE:
        members["Image"] = "ress:face.png"
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n + 3), "Active": True,
                 "Instances": scene_json.table(**{BEHAVIOR: members})}
    node = SCENE.node(n, "facelift", {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": recognition,
                                      "#102": behaviour})
    bg = SCENE.node(n + 10, "bg", {"#100": SCENE.transform(n + 11, (0, 0, 0)),
                                   "#101": SCENE.mesh_render(n + 12, QUAD_MESH, BACKGROUND)})
    node["ChildNodes"] = scene_json.table(bg=bg)
    return node


def scene(out, mode=VIDEO, name="faceliftscene"):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.camera(5)
    camera["LayerMask"] = "1"
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": camera}),
        facelift=facelift_node(10, 5, mode))
    SCENE.write(out, name, root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


def png_size(data):
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def forehead(points):
    """The 23 forehead points of our landmark model (beauty's detection feed): right to left on the
    upper half of an ellipse centred between contour points 1 and 33, its first axis to point 33, its
    second towards the brows, 1.8 times the centre's distance to the mean of brow points 34-43."""
    (lx, ly), (rx, ry) = points[0], points[32]
    cx, cy = (lx + rx) / 2, (ly + ry) / 2
    bx = sum(p[0] for p in points[33:43]) / 10
    by = sum(p[1] for p in points[33:43]) / 10
    ux, uy = rx - cx, ry - cy
    length = math.hypot(ux, uy)
    height = 1.8 * math.hypot(bx - cx, by - cy)
    vx, vy = (uy / length, -ux / length) if length > 0 else (0.0, -1.0)
    if vx * (bx - cx) + vy * (by - cy) < 0:
        vx, vy = -vx, -vy
    return [(cx + ux * math.cos(a) + vx * height * math.sin(a), cy + uy * math.cos(a) + vy * height * math.sin(a))
            for a in (math.pi * k / 22 for k in range(23))]


def image_package(folder):
    path = pathlib.Path(folder)
    package(folder)
    picture = (RECORDING / "frames" / "frame01.png").read_bytes()
    (path / "face.png").write_bytes(picture)
    width, height = png_size(picture)
    numbers = [float(v) for v in (RECORDING / "point.txt").read_text().splitlines()[0].split()[1:]]
    sx, sy = width / POINT_SIZE[0], height / POINT_SIZE[1]
    points = [(numbers[2 * i] * sx, numbers[2 * i + 1] * sy) for i in range(106)]
    pitch, roll, yaw = numbers[212:215]
    flat = [round(c, 3) for p in points + forehead(points) for c in p]
    document = {"value0": {"feature_points": flat, "pitch_yaw_roll": [pitch, yaw, roll]}}
    (path / "face.json").write_text(json.dumps(document) + "\n")


if __name__ == "__main__":
    commands = {"scene": scene, "package": package, "image-package": image_package,
                "image-scene": lambda out: scene(out, IMAGE, "faceliftimage")}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
