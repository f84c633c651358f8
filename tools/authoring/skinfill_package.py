#!/usr/bin/env python3
"""Writes the example skin-fill package examples/skinfill: an effect-editor scene that covers both
brows of the face the camera sees with the face's own skin.

The scene holds one camera (drawing the final image over the package scene's input quad, as the
face-part example's does) carrying the "skin_stuff" post effect, and a node "brows" with the
skin-stuff behaviour, whose "camera" is that camera. Its children "left_brow" and "right_brow" each
carry a recognition component and a GPU face-part segmentation of that brow of face 1; every frame
the behaviour hands the effect each brow's mask, image-to-mask matrix and reference rectangles, and
the effect fills the brows with skin taken at the reference anchors.

    python3 tools/authoring/skinfill_package.py scene /tmp/skinfill.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/skinfill.json examples/skinfill/scene.bundle
    python3 tools/authoring/skinfill_package.py package examples/skinfill
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

BEHAVIOR = "comm:script/behavior/skin_stuff_behavior.lua"
SKIN_STUFF = "comm:script/tamrixengine/posteffect/skin_stuff"
LEFT_BROW, RIGHT_BROW = 4, 5  # the GPU segmentation's part codes

SCENE = scene_json.Scene("5f11e9a40000000000000000%08x")


def brow(n, name, part):
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(n + 2),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    segmentation = {"__typename": "GPUSegmentComponent", "__reference_uuid": SCENE.static_id(n + 3),
                    "Type": float(part), "FaceID": 1.0, "Active": True}
    return SCENE.node(n, name, {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": recognition,
                                "#102": segmentation})


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.camera(5, [scene_json.post_effect(SKIN_STUFF, 310, {})])
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(12), "Active": True,
                 "Instances": scene_json.table(**{BEHAVIOR: {
                     "__typename": "SkinStuffBehavior",
                     "camera": {"__typename": "reference", "refid": SCENE.static_id(5)}}})}
    brows = SCENE.node(10, "brows", {"#100": SCENE.transform(11, (0, 0, 0)), "#101": behaviour})
    brows["ChildNodes"] = scene_json.table(left_brow=brow(20, "left_brow", LEFT_BROW),
                                           right_brow=brow(30, "right_brow", RIGHT_BROW))
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": camera}), brows=brows)
    SCENE.write(out, "skinfill", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
