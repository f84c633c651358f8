#!/usr/bin/env python3
"""Writes the example package examples/gesturesticker: a hat on the head, a star at the index finger and
a burst when the mouth opens, as the effect editor makes such a scene with the recognition behaviours.

The scene holds two cameras: "picture", the orthographic view two units wide and high at (0, 0, 1) that
draws the package scene's input quad (the camera picture, on layer 1), and "camera", at the origin looking
down -z with the real-camera projection (the pinhole of the view: focal length its larger side in pixels),
which draws the stickers (layer 2) over it, clearing only depth; a detector node with a recognition component (face
results) and a classifier (expressions and hand gestures), and:

- "hat": a node whose child "crown" is a magenta quad above the eyes; the node "hattracker" holds a
  TranspostureBehavior (scrs:behavior/transposture_behavior) whose target is "hat", with both bindings
  "Face": the hat is shown only while face 1 is seen and stands on the head, solved from five landmarks;
- "star": a yellow quad holding a HandEstimates (scrs:behavior/hand_estimates) with `action`
  "HandFingerIndex": it stands along the pick ray through the finger box's centre;
- "burst": a cyan quad with a frame sequence of BURST_FRAMES frames at BURST_RATE a second, shown while
  it plays; the node "machine" holds a StickerBehaviorDesc whose one transition plays it when the hat
  behaviour's "MouthOpen" goes from off to on.

    python3 tools/authoring/gesturesticker_package.py gltf /tmp/quad.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/quad.gltf examples/gesturesticker/quad
    python3 tools/authoring/gesturesticker_package.py scene /tmp/gesturesticker.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/gesturesticker.json examples/gesturesticker/scene.bundle
    python3 tools/authoring/gesturesticker_package.py package examples/gesturesticker
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

POSTURE_PATH = "scrs:behavior/transposture_behavior"
HAND_PATH = "scrs:behavior/hand_estimates"
MACHINE_PATH = "scrs:behavior/orvel_sticker_transition_attachment"
PLAY = "aniEntityArray=>1=>Play"
HALF = 0.5  # the quad's half size; nodes scale it
CROWN = ((0.0, 0.075, 0.0), (0.1, 0.04, 1.0))  # the hat's quad in the head's space: offset and scale, metres
STAR_SCALE = 0.08
BURST = ((-0.25, 0.5, -1.5), 0.2)  # the burst's place in front of the camera and its scale
BURST_FRAMES, BURST_RATE = 3, 25.0  # 0.12 s: four of the host's 1/30 s steps end it
COLOURS = {"crown": (200, 40, 160), "star": (250, 220, 30), "burst": (30, 220, 230)}

STICKER_LAYER = "2"  # the stickers' layer bit; the input quad is on layer 1

# Static ids of the objects the behaviours reference.
PICTURE_NODE, PICTURE = 6, 8
CAMERA_NODE, CAMERA = 3, 5
DETECTOR, RECOGNITION, CLASSIFY = 10, 12, 13
HAT, HAT_TRANSFORM = 20, 21
TRACKER, TRACKER_SCRIPT, POSTURE = 30, 31, 32
STAR, STAR_SCRIPT, HAND = 40, 43, 44
BURST_NODE, BURST_PLAYER = 50, 53
MACHINE_NODE, MACHINE_SCRIPT, MACHINE = 60, 61, 62

SCENE = scene_json.Scene("9e57a1c00000000000000000%08x")


def gltf(out):
    positions = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, -HALF, 0.0), (HALF, HALF, 0.0)]
    scene_json.write_coloured_gltf(out, "quad", positions, [0, 1, 2, 0, 2, 3], (255, 255, 255))


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def transform(n, position, scale=(1.0, 1.0, 1.0)):
    stored = SCENE.transform(n, position)
    stored["LocalScale"] = scene_json.v3(*scale)
    return stored


def sticker_node(n, name, components):
    node = SCENE.node(n, name, components)
    node["Layer"] = STICKER_LAYER
    return node


def quad(n, colour):
    r, g, b = COLOURS[colour]
    flat = {"FLAT_COLOR": scene_json.vector("vector4", x=r / 255, y=g / 255, z=b / 255, w=1.0)}
    return SCENE.mesh_render(n, "ress:quad/quad.mesh", inputs=flat)


def script(n, path, instance):
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def picture_node():
    camera = SCENE.camera(PICTURE)
    camera["LayerMask"] = "1"
    return SCENE.node(PICTURE_NODE, "picture", {"#100": SCENE.transform(PICTURE_NODE + 1, (0, 0, 1)),
                                                "#102": camera})


def camera_node():
    camera = SCENE.camera(CAMERA)
    camera.update({"ProjectionType": 3.0, "Near": 0.1, "Far": 100.0, "ClearFlag": 2.0, "Sequence": 1.0,
                   "LayerMask": STICKER_LAYER})
    return SCENE.node(CAMERA_NODE, "camera", {"#100": SCENE.transform(CAMERA_NODE + 1, (0, 0, 0)),
                                              "#102": camera})


def detector_node():
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(RECOGNITION),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    classify = {"__typename": "ClassifyComponent", "__reference_uuid": SCENE.static_id(CLASSIFY), "Enable": True,
                "FaceExpression": True, "HandClassify": True, "Active": True}
    return SCENE.node(DETECTOR, "detector", {"#100": SCENE.transform(DETECTOR + 1, (0, 0, 0)),
                                             "#101": recognition, "#102": classify})


def hat_node():
    hat = sticker_node(HAT, "hat", {"#100": transform(HAT_TRANSFORM, (0, 0, -1.5))})
    offset, scale = CROWN
    crown = sticker_node(HAT + 2, "crown", {"#100": transform(HAT + 3, offset, scale), "#101": quad(HAT + 4, "crown")})
    hat["ChildNodes"] = scene_json.table(crown=crown)
    return hat


def tracker_node():
    posture = {"__typename": "TranspostureBehavior", "__reference_uuid": SCENE.static_id(POSTURE),
               "target": reference(HAT), "camera": reference(CAMERA), "recognition": reference(RECOGNITION),
               "classify": reference(CLASSIFY), "headid": 1.0, "positionBindingTarget": "Face",
               "activenessBindingTarget": "Face"}
    return SCENE.node(TRACKER, "hattracker", {"#110": script(TRACKER_SCRIPT, POSTURE_PATH, posture)})


def star_node():
    hand = {"__typename": "HandEstimates", "__reference_uuid": SCENE.static_id(HAND), "camera": reference(CAMERA),
            "classify": reference(CLASSIFY), "trackid": 1.0, "action": "HandFingerIndex"}
    return sticker_node(STAR, "star", {"#100": transform(STAR + 1, (0, 0, -1.5), (STAR_SCALE, STAR_SCALE, 1.0)),
                                     "#101": quad(STAR + 2, "star"), "#110": script(STAR_SCRIPT, HAND_PATH, hand)})


def burst_node():
    position, scale = BURST
    player = {"__typename": "FrameAnimationComponent", "__reference_uuid": SCENE.static_id(BURST_PLAYER),
              "aniEntityArray": scene_json.table(**{"#1": {
                  "__typename": "FrameAnimationEntity", "autoShowHideRenders": True, "Loop": False,
                  "Frames": BURST_FRAMES, "FrameRate": BURST_RATE, "AutoPlay": False}}),
              "Active": True}
    return sticker_node(BURST_NODE, "burst", {"#100": transform(BURST_NODE + 1, position, (scale, scale, 1.0)),
                                            "#101": quad(BURST_NODE + 2, "burst"), "#105": player})


def machine_node():
    trigger = {"__typename": "StickerTriggerDesc", "root": reference(MACHINE), "category": "behavior",
               "behavior": reference(POSTURE), "property": "MouthOpen", "condition": "off-on",
               "list": scene_json.table()}
    action = {"__typename": "StickerActionDesc", "root": reference(MACHINE), "category": "content",
              "content": reference(BURST_PLAYER), "property": PLAY, "value": True, "list": scene_json.table(),
              "toMutexGroup": {"__typename": "StickerBehaviorBtn"}}
    desc = {"__typename": "StickerBehaviorDesc", "__reference_uuid": SCENE.static_id(MACHINE), "version": 1.0,
            "title": "a burst when the mouth opens",
            "transitions": scene_json.table(**{"#1": {"__typename": "StickerTransitionDesc", "id": "burst",
                                                      "trigger": trigger, "action": action}}),
            "mutexGroups": scene_json.table(), "state": "started"}
    return SCENE.node(MACHINE_NODE, "machine", {"#110": script(MACHINE_SCRIPT, MACHINE_PATH, desc)})


def scene(out):
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(picture=picture_node(), camera=camera_node(), detector=detector_node(), hat=hat_node(),
                                          hattracker=tracker_node(), star=star_node(), burst=burst_node(),
                                          machine=machine_node())
    SCENE.write(out, "gesturesticker", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
