#!/usr/bin/env python3
"""Writes the example gift examples/gift: a gift description (gift.json, its scene) and an editor-made
scene bundle whose node "gift" carries both gift behaviours, CustomGiftConfigBehavior and
CustomGiftControllerBehavior, over the nodes they name; the gift's custom_gift_config.json is what
`glimmora bundle package` writes for it.

The gift's customisable parts (GROUPS: group index -> name, type, node index, slots): the colour group
"ribbon" (VT_COLOR) over the node "ribbon", and the texture groups "avatar1" and "avatar2" over the
nodes "avatar1" and "avatar2"; group i owns the node indices (i-1)*100+1 to i*100, node j the slot
indices (j-1)*20+1 to j*20. The controller names the capture camera, the play and preview roots and
the one-avatar capture nodes.

    python3 tools/authoring/gift_package.py scene /tmp/gift.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/gift.json examples/gift/scene.bundle
    python3 tools/authoring/gift_package.py package examples/gift
    build/ci/tools/glimmora/glimmora bundle package examples/gift/scene.bundle --gift examples/gift

It also writes the PNG capture package examples/pngcapture: a package scene whose SavePngBehavior
records its capture camera into "test:png/" as pic_1.png, pic_2.png, ... (a file a frame after the
first), the run's test: folder. The scene holds the ring of examples/scenesticker in RING_COLOUR
(ress:ring/ring.mesh) and two orthographic cameras at (0, 0, 1): the one without render target draws
the final image, two units wide and high, the ring as a frame round the camera picture; the capture
camera sees CAPTURE_VIEW units wide and high, the ring half as large in the middle of the picture.

    python3 tools/authoring/gift_package.py pngcapture-gltf /tmp/ring.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/ring.gltf examples/pngcapture/ring
    python3 tools/authoring/gift_package.py pngcapture-scene /tmp/pngcapture.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/pngcapture.json examples/pngcapture/scene.bundle
    python3 tools/authoring/gift_package.py pngcapture-package examples/pngcapture
"""
import json
import pathlib

import scene_json
import scenesticker_package

CONFIG_BEHAVIOR = "assets/script/behavior/CustomGiftConfigBehavior"
CONTROLLER_BEHAVIOR = "assets/script/behavior/CustomGiftControlerBehavior"
VT_TEXTURE2D, VT_COLOR = 4, 7
SCENE = scene_json.Scene("a7a7b1000000000000000000%08x")
# group index -> (name, type, node name, node index, [(slot index, parameter name)])
GROUPS = {
    1: ("ribbon", VT_COLOR, "ribbon", 1, [(1, "FLAT_COLOR")]),
    2: ("avatar1", VT_TEXTURE2D, "avatar1", 101, [(2001, "TEXTURE_DIFFUSE")]),
    3: ("avatar2", VT_TEXTURE2D, "avatar2", 201, [(4001, "TEXTURE_DIFFUSE")]),
}
# node name -> its number in the package's id space
NODES = {"ribbon": 10, "avatar1": 12, "avatar2": 14, "play": 16, "preview": 18, "capture camera": 20}
SCRIPTS = 30


def reference(refid, field, count, number, parent):
    return {"__typename": "reference", "refid": refid, "fieldName": field,
            "fieldCount": count, "parentName": parent, "number": number}


def with_references(record, parent, references):
    """The record with each (member, static id) as a stored reference, numbered as the writer does:
    its place among the record's entries after the type name."""
    record = dict(record)
    for member, _ in references:
        record[member] = None
    count = len(record) - 1
    for member, refid in references:
        number = list(record).index(member)
        record[member] = reference(refid, member, count, number, parent)
    return record


def config_behaviour():
    node_list = {"#%d" % node: None for _, _, _, node, _ in GROUPS.values()}
    for k, (_, _, name, node, _) in enumerate(GROUPS.values()):
        node_list["#%d" % node] = reference(SCENE.static_id(NODES[name]), node, len(GROUPS), k + 1, "nodeList")
    def slots(kind):
        return scene_json.table(**{"#%d" % slot: scene_json.table(**{"#1": parameter, "#2": True})
                                   for _, group_type, _, _, entries in GROUPS.values() if group_type == kind
                                   for slot, parameter in entries})
    return {"__typename": "CustomGiftConfigBehavior", "__reference_uuid": SCENE.static_id(SCRIPTS + 1),
            "fps": 30.0, "width": 720.0, "height": 1280.0, "playWidth": 720.0, "playHeight": 1280.0,
            "version": 1.0, "nodeList": scene_json.table(**node_list),
            "attributeGroupList": scene_json.table(**{"#%d" % i: g[0] for i, g in GROUPS.items()}),
            "attributeTypeList": scene_json.table(**{"#%d" % i: float(g[1]) for i, g in GROUPS.items()}),
            "textureSlotList": slots(VT_TEXTURE2D), "renderMatNameList": scene_json.table(),
            "colorSlotList": slots(VT_COLOR)}


def controller_behaviour():
    record = {"__typename": "CustomGiftControllerBehavior", "__reference_uuid": SCENE.static_id(SCRIPTS + 2),
              "playAniName": "", "previewAniName": "",
              "captureCamRot": scene_json.v3(0, 0, 0), "captureCamPos": scene_json.v3(0, 0, 1),
              "captureCamRotAvatar": scene_json.v3(0, 0, 0), "captureCamPosAvatar": scene_json.v3(0, 0, 2)}
    return with_references(record, CONTROLLER_BEHAVIOR, [
        (member, SCENE.static_id(NODES[name])) for member, name in (
            ("captureCamera", "capture camera"), ("playRoot", "play"), ("previewRoot", "preview"),
            ("captureAvatar1", "avatar1"), ("captureAvatar2", "avatar2"))])


def scene(out):
    scripts = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(SCRIPTS), "Active": True,
               "Instances": scene_json.table(**{CONFIG_BEHAVIOR: config_behaviour(),
                                                CONTROLLER_BEHAVIOR: controller_behaviour()})}
    children = {}
    for name, n in NODES.items():
        components = {"#100": SCENE.transform(n + 1, (0, 0, 1) if name == "capture camera" else (0, 0, 0))}
        if name == "capture camera":
            components["#102"] = SCENE.camera(n + 2)
        children[name] = SCENE.node(n, name, components)
    gift = SCENE.node(3, "gift", {"#100": SCENE.transform(4, (0, 0, 0)), "#105": scripts})
    gift["ChildNodes"] = scene_json.table(**children)
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(gift=gift)
    SCENE.write(out, "gift", root)


def package(folder):
    description = {"scene": "ress:scene.bundle"}
    (pathlib.Path(folder) / "gift.json").write_text(json.dumps(description, indent=2) + "\n")


# ---- examples/pngcapture ----

SAVE_PNG_BEHAVIOR = "assets/script/behavior/SavePngBehavior"
PNG_SCENE = scene_json.Scene("a7a7b2000000000000000000%08x")
RING_COLOUR = (220, 60, 160)
CAPTURE_VIEW = 4.0
CAPTURE_FOLDER = "test:png/"


def pngcapture_gltf(out):
    positions, indices = scenesticker_package.ring()
    scene_json.write_coloured_gltf(out, "ring", positions, indices, RING_COLOUR)


def save_png_behaviour():
    record = {"__typename": "SavePngBehavior", "__reference_uuid": PNG_SCENE.static_id(20),
              "captureCamera": None, "PngPreName": "pic", "SavePngPath": CAPTURE_FOLDER, "On_Off": True}
    return with_references(record, SAVE_PNG_BEHAVIOR, [("captureCamera", PNG_SCENE.static_id(6))])


def pngcapture_scene(out):
    capture = PNG_SCENE.camera(8)
    capture["OrthographicWidth"] = capture["OrthographicHeight"] = CAPTURE_VIEW
    scripts = {"__typename": "ScriptComponent", "__reference_uuid": PNG_SCENE.static_id(19), "Active": True,
               "Instances": scene_json.table(**{SAVE_PNG_BEHAVIOR: save_png_behaviour()})}
    root = PNG_SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=PNG_SCENE.node(3, "camera", {"#100": PNG_SCENE.transform(4, (0, 0, 1)), "#102": PNG_SCENE.camera(5)}),
        **{"capture camera": PNG_SCENE.node(6, "capture camera",
                                            {"#100": PNG_SCENE.transform(7, (0, 0, 1)), "#102": capture,
                                             "#105": scripts})},
        ring=PNG_SCENE.node(9, "ring", {"#100": PNG_SCENE.transform(10, (0, 0, 0)),
                                        "#101": PNG_SCENE.mesh_render(11, "ress:ring/ring.mesh")}))
    PNG_SCENE.write(out, "pngcapture", root)


def pngcapture_package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package, **{
        "pngcapture-gltf": pngcapture_gltf, "pngcapture-scene": pngcapture_scene,
        "pngcapture-package": pngcapture_package})
