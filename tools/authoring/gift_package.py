#!/usr/bin/env python3
"""Writes the example gift examples/gift: a gift description (gift.json, its scene), the editor-made scene
bundle the gift player plays, the package's materials and pictures, and the host file that drives the
gift player over it; the gift's custom_gift_config.json is what `glimmora bundle package` writes for it.

The scene (all under the node "gift", which carries both gift behaviours, CustomGiftConfigBehavior and
CustomGiftControllerBehavior):
  "output camera"   orthographic, VIEW units wide and high at (0, 0, 1): the gift's output, drawn into
                    the host's target;
  "Shadow"          a camera the gift scene leaves alone (its node off);
  "capture camera"  the controller's, GIFT_CAPTURE_VIEW units wide and high; at its avatar pose it looks at
                    "avatar_1" from AVATAR_AT + (0, 0, 1);
  "preview"         the preview root: "model" (the model the preview turns and zooms) with the ribbon's
                    two parts "ribbon" and "bow" (each a quad of ribbon.material, _Color white), and the
                    avatar quads "avatar_1", "avatar_2", "avatar2_1", "avatar2_2" (avatar.material,
                    _MainTex the authored avatar.png);
  "play"            the play root: the quad "play model" in PLAY_COLOUR;
  "badge"           a quad in BADGE_COLOUR at BADGE_AT whose blueprint switches it off at a touch press.

The gift's customisable parts (GROUPS: group index -> name, type, [(node name, node index, [(slot index,
parameter name)])]): the colour group "ribbon" over "ribbon" and "bow" (a `_Color` slot each), the
texture groups "avatar1" over "avatar_1" and "avatar2_1", "avatar2" over "avatar_2" and "avatar2_2"
(a `_MainTex` slot each); group i owns the node indices (i-1)*100+1 to i*100, node j the slot indices
(j-1)*20+1 to j*20.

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
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import blueprint_json as bj  # noqa: E402
import scene_json  # noqa: E402
import scenesticker_package  # noqa: E402

CONFIG_BEHAVIOR = "assets/script/behavior/CustomGiftConfigBehavior"
CONTROLLER_BEHAVIOR = "assets/script/behavior/CustomGiftControlerBehavior"
VT_TEXTURE2D, VT_COLOR = 4, 7
SCENE = scene_json.Scene("a7a7b1000000000000000000%08x")
MESH = "comm:documents/mesh/default.dynamicmesh"  # the quad over [-1, 1] x [-1, 1]
FLAT = "comm:documents/material/flatcolor.material"
RIBBON_MATERIAL, AVATAR_MATERIAL = "gift:ribbon.material", "gift:avatar.material"
AUTHORED_AVATAR = "gift:avatar.png"
FOLDER = "bluecore.bluenodes."
# group index -> (name, type, [(node name, node index, [(slot index, parameter name)])])
GROUPS = {
    1: ("ribbon", VT_COLOR, [("ribbon", 1, [(1, "_Color")]), ("bow", 2, [(21, "_Color")])]),
    2: ("avatar1", VT_TEXTURE2D, [("avatar_1", 101, [(2001, "_MainTex")]),
                                  ("avatar2_1", 102, [(2021, "_MainTex")])]),
    3: ("avatar2", VT_TEXTURE2D, [("avatar_2", 201, [(4001, "_MainTex")]),
                                  ("avatar2_2", 202, [(4021, "_MainTex")])]),
}
# node name -> its number in the package's id space (a node's components take the numbers after it)
NODES = {"gift": 3, "output camera": 10, "Shadow": 14, "capture camera": 18, "preview": 22, "model": 26,
         "ribbon": 30, "bow": 34, "avatar_1": 38, "avatar_2": 42, "avatar2_1": 46, "avatar2_2": 50,
         "play": 54, "play model": 58, "badge": 62}
SCRIPTS = 80
VIEW, GIFT_CAPTURE_VIEW = 2.0, 0.5
# (centre, half size) of each quad, in the output camera's units
QUADS = {"ribbon": ((0.0, -0.2), (0.5, 0.12)), "bow": ((0.0, -0.55), (0.15, 0.15)),
         "avatar_1": ((0.0, 0.5), (0.2, 0.2)), "avatar_2": ((0.0, 0.5), (0.2, 0.2)),
         "avatar2_1": ((-0.3, 0.5), (0.2, 0.2)), "avatar2_2": ((0.3, 0.5), (0.2, 0.2)),
         "play model": ((0.0, 0.0), (0.4, 0.4)), "badge": ((-0.8, 0.85), (0.1, 0.1))}
AVATAR_AT = QUADS["avatar_1"][0]
PLAY_COLOUR, BADGE_COLOUR = (230, 180, 40), (200, 40, 200)
AVATAR_GREY = (128, 128, 128)
ANCHOR_LEFT, ANCHOR_RIGHT = (240, 140, 20), (20, 160, 170)  # the host's anchor picture, by halves
ANCHOR_SIZE = (32, 32)

RIBBON_SHADER = """// Fragment parts of the example gift's ribbon: one colour, _Color.
#FRAGMENT
uniform vec4 _Color;

void RibbonColour() {
  FRAGMENT_COLOR = _Color;
}
"""
RIBBON = """// The example gift's ribbon: _Color (white unless set), opaque.
#include "comm:documents/material/shaders/transform.shader"
#include "gift:ribbon.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE GiftRibbon
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "RibbonColour", "OutputColor" }
PARAMETERS = { _Color = 1 1 1 1 }
#END_DEFINE
"""
AVATAR = """// The example gift's avatar pictures: _MainTex as it is, opaque.
#include "comm:documents/material/shaders/transform.shader"
#include "comm:documents/material/shaders/maintex.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE GiftAvatar
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "SampleMainTex", "OutputColor" }
#END_DEFINE
"""
# The host's calls (tools/glimmora render_host/camera_host_file.h): the gift in preview with the ribbon
# blue and the anchor's picture, turned, zoomed, captured and reset, then played; a touch at 14 that the
# badge's blueprint answers.
HOST = """# The gift player over examples/gift (tools/authoring/gift_package.py): the gift and the host's target,
# the ribbon blue and the anchor's picture in preview, a turn, a zoom, a capture (capture_1.png), a
# reset, the play, and a touch that switches the badge off.
0: AddGift('$DIR/gift.json')
0: SetOutputTarget($FBO, $FBOTEX)
0: SetAttribute('ribbon', 'FF0000FF')
0: SetAttribute('avatar1', '$DIR/anchor.png')
0: PreviewGift()
4: RotateGift(0, 0.6)
6: ZoomGift(1.5)
8: CaptureGift()
11: ResetGift()
12: PlayGift()
14: touch press 360 640
15: touch release 360 640
"""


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
    nodes = [(name, index) for _, _, parts in GROUPS.values() for name, index, _ in parts]
    node_list = {"#%d" % index: None for _, index in nodes}
    for k, (name, index) in enumerate(nodes):
        node_list["#%d" % index] = reference(SCENE.static_id(NODES[name]), index, len(nodes), k + 1, "nodeList")

    def slots(kind):
        return scene_json.table(**{"#%d" % slot: scene_json.table(**{"#1": parameter, "#2": True})
                                   for _, group_type, parts in GROUPS.values() if group_type == kind
                                   for _, _, entries in parts for slot, parameter in entries})
    return {"__typename": "CustomGiftConfigBehavior", "__reference_uuid": SCENE.static_id(SCRIPTS + 1),
            "fps": 30.0, "width": 720.0, "height": 1280.0, "playWidth": 720.0, "playHeight": 1280.0,
            "version": 1.0, "nodeList": scene_json.table(**node_list),
            "attributeGroupList": scene_json.table(**{"#%d" % i: g[0] for i, g in GROUPS.items()}),
            "attributeTypeList": scene_json.table(**{"#%d" % i: float(g[1]) for i, g in GROUPS.items()}),
            "textureSlotList": slots(VT_TEXTURE2D), "renderMatNameList": scene_json.table(),
            "colorSlotList": slots(VT_COLOR)}


def controller_behaviour():
    x, y = AVATAR_AT
    record = {"__typename": "CustomGiftControllerBehavior", "__reference_uuid": SCENE.static_id(SCRIPTS + 2),
              "playAniName": "", "previewAniName": "",
              "captureCamRot": scene_json.v3(0, 0, 0), "captureCamPos": scene_json.v3(0, 0, 1),
              "captureCamRotAvatar": scene_json.v3(0, 0, 0), "captureCamPosAvatar": scene_json.v3(x, y, 1)}
    return with_references(record, CONTROLLER_BEHAVIOR, [
        (member, SCENE.static_id(NODES[name])) for member, name in (
            ("previewGiftModel", "model"), ("captureCamera", "capture camera"), ("playRoot", "play"),
            ("previewRoot", "preview"), ("captureAvatar1", "avatar_1"), ("captureAvatar2", "avatar_2"),
            ("captureAvatar2_1", "avatar2_1"), ("captureAvatar2_2", "avatar2_2"))])


def colour(rgb):
    r, g, b = (c / 255.0 for c in rgb)
    return scene_json.vector("vector4", x=r, y=g, z=b, w=1.0)


def quad(name, material, inputs, order):
    n = NODES[name]
    (x, y), (w, h) = QUADS[name]
    placed = SCENE.transform(n + 1, (x, y, 0.0))
    placed["LocalScale"] = scene_json.v3(w, h, 1.0)
    render = SCENE.mesh_render(n + 2, MESH, material=material, inputs=inputs)
    render["RenderOrder"] = float(order)
    return placed, render


def plain(name, position=(0.0, 0.0, 0.0), active=True, components=None):
    made = SCENE.node(NODES[name], name, dict({"#100": SCENE.transform(NODES[name] + 1, position)},
                                             **(components or {})))
    made["Active"] = active
    return made


def camera(name, view, active=True):
    stored = SCENE.camera(NODES[name] + 2)
    stored["OrthographicWidth"] = stored["OrthographicHeight"] = view
    return plain(name, (0.0, 0.0, 1.0), active, {"#102": stored})


def badge_blueprint():
    """A touch press switches the badge (the blueprint's own node) off."""
    graph = bj.Graph("BluePrint", _clsName="GiftBadge", _clsId="Blue_a7a7b1000000000000000099")
    press = graph.node(FOLDER + "event.sensors.press").pin(bj.DATA_IN, 0).pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    off = graph.node(FOLDER + "tamrixengine.node.setactive")
    off.pin(bj.DATA_IN, bj.marker("BlueSelf", SCENE.static_id(NODES["badge"])))
    off.pin(bj.DATA_IN, False).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(press, 1, off, 1, exec_=True)
    return graph


def with_quad(name, material, inputs, order, active=True, extra=None):
    placed, render = quad(name, material, inputs, order)
    made = SCENE.node(NODES[name], name, dict({"#100": placed, "#101": render}, **(extra or {})))
    made["Active"] = active
    return made


def scene(out):
    scripts = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(SCRIPTS), "Active": True,
               "Instances": scene_json.table(**{CONFIG_BEHAVIOR: config_behaviour(),
                                                CONTROLLER_BEHAVIOR: controller_behaviour()})}
    white = {"_Color": colour((255, 255, 255))}
    picture = {"_MainTex": {"__typename": "TextureEntity", "Path": AUTHORED_AVATAR}}
    model = plain("model")
    model["ChildNodes"] = scene_json.table(ribbon=with_quad("ribbon", RIBBON_MATERIAL, white, 2),
                                           bow=with_quad("bow", RIBBON_MATERIAL, white, 2))
    preview = plain("preview")
    preview["ChildNodes"] = scene_json.table(
        model=model, **{name: with_quad(name, AVATAR_MATERIAL, picture, 3)
                        for name in ("avatar_1", "avatar_2", "avatar2_1", "avatar2_2")})
    play = plain("play", active=False)
    play["ChildNodes"] = scene_json.table(
        **{"play model": with_quad("play model", FLAT, {"FLAT_COLOR": colour(PLAY_COLOUR)}, 2)})
    badge = with_quad("badge", FLAT, {"FLAT_COLOR": colour(BADGE_COLOUR)}, 4, extra={
        "#111": bj.component(SCENE.static_id(NODES["badge"] + 3), bj.BLUEPRINT_KEY, badge_blueprint())})
    gift = plain("gift", components={"#105": scripts})
    gift["ChildNodes"] = scene_json.table(**{
        "output camera": camera("output camera", VIEW), "Shadow": camera("Shadow", VIEW, active=False),
        "capture camera": camera("capture camera", GIFT_CAPTURE_VIEW), "preview": preview, "play": play,
        "badge": badge})
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(gift=gift)
    SCENE.write(out, "gift", root)


def halves(size, left, right):
    width, height = size
    row = [left if x < width // 2 else right for x in range(width)]
    return [bytes(c for pixel in row for c in pixel)] * height


def package(folder):
    folder = pathlib.Path(folder)
    description = {"scene": "gift:scene.bundle"}
    (folder / "gift.json").write_text(json.dumps(description, indent=2) + "\n")
    (folder / "ribbon.shader").write_text(RIBBON_SHADER)
    (folder / "ribbon.material").write_text(RIBBON)
    (folder / "avatar.material").write_text(AVATAR)
    (folder / "avatar.png").write_bytes(scene_json.png(8, 8, [bytes(AVATAR_GREY * 8)] * 8))
    (folder / "anchor.png").write_bytes(scene_json.png(*ANCHOR_SIZE, halves(ANCHOR_SIZE, ANCHOR_LEFT,
                                                                            ANCHOR_RIGHT)))
    (folder / "host.txt").write_text(HOST)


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
