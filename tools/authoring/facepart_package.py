#!/usr/bin/env python3
"""Writes the example face-part package examples/facepart: an effect-editor scene that copies the
mouth onto the forehead and patches skin over the left brow, over the face the camera sees.

The scene holds one camera (drawing the final image over the package scene's input quad, as the
scene-sticker example's does) and a node "face" carrying a head tracker (head 0), so that its parts
anchor on the tracked face in the image. Under it:
  - "mouth": a recognition component, a GPU face-part segmentation of the mouth of face 1 and the
    face-part sticker behaviour (blend mode 2, "Multiply", 2D anchoring at UV2D of the face's box:
    the middle, 0.04 of the box's height above the brows); its child "mouth_sticker" draws the
    sticker material over the quad mesh.
  - "brow": a recognition component, a GPU segmentation of the left brow of face 1 and the skin
    patch behaviour; its child "brow_skin" draws the skin-patch material.

    python3 tools/authoring/facepart_package.py scene /tmp/facepart.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/facepart.json examples/facepart/scene.bundle
    python3 tools/authoring/facepart_package.py package examples/facepart
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

STICKER_BEHAVIOR = "comm:script/behavior/feed_face_sticker_behavior.lua"
SKIN_BEHAVIOR = "comm:script/behavior/feed_face_skin_behavior.lua"
QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
STICKER_MATERIAL = "comm:documents/make_up/Mat/face_part_sticker.mat"
SKIN_MATERIAL = "comm:documents/make_up/Mat/face_skin_patch.mat"
MOUTH, LEFT_BROW = 3, 4  # the GPU segmentation's part codes
MULTIPLY = 2
UV2D = (0.5, -0.04)

SCENE = scene_json.Scene("fa0e9a470000000000000000%08x")


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def recognition(n):
    return {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(n), "Enable": True,
            "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}


def segmentation(n, part):
    return {"__typename": "GPUSegmentComponent", "__reference_uuid": SCENE.static_id(n), "Type": float(part),
            "FaceID": 1.0, "Active": True}


def behaviour(n, path, class_name, members):
    instance = dict({"__typename": class_name}, **members)
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def head_tracker(n):
    return {"__typename": "HeadTrackComponent", "__reference_uuid": SCENE.static_id(n), "HeadID": 0.0,
            "Active": True}


def part_node(n, name, part, path, class_name, members, child, material):
    drawn = SCENE.node(n + 10, child, {"#100": SCENE.transform(n + 11, (0, 0, 0)),
                                       "#101": SCENE.mesh_render(n + 12, QUAD_MESH, material)})
    node = SCENE.node(n, name, {"#100": SCENE.transform(n + 1, (0, 0, 0)),
                                "#101": recognition(n + 2),
                                "#102": segmentation(n + 3, part),
                                "#103": behaviour(n + 4, path, class_name, dict(members, **{
                                    "sticker" if class_name == "FeedFaceStickerBehavior" else "skin":
                                        reference(n + 10)}))})
    node["ChildNodes"] = scene_json.table(**{child: drawn})
    return node


def scene(out):
    root = SCENE.node(2, "Root", {})
    uv = scene_json.table(**{"#1": scene_json.table(**{"#1": UV2D[0], "#2": UV2D[1]})})
    mouth = part_node(20, "mouth", MOUTH, STICKER_BEHAVIOR, "FeedFaceStickerBehavior",
                      {"FaceID": 1.0, "BlendMode": float(MULTIPLY), "Tracking3D": False, "UV2D": uv,
                       "Render Order": 2.0}, "mouth_sticker", STICKER_MATERIAL)
    brow = part_node(40, "brow", LEFT_BROW, SKIN_BEHAVIOR, "FeedFaceSkinBehavior",
                     {"FaceID": 1.0, "Render Order": 1.0}, "brow_skin", SKIN_MATERIAL)
    face = SCENE.node(10, "face", {"#100": SCENE.transform(11, (0, 0, 0)), "#101": head_tracker(12)})
    face["ChildNodes"] = scene_json.table(mouth=mouth, brow=brow)
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}),
        face=face)
    SCENE.write(out, "facepart", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
