#!/usr/bin/env python3
"""Writes the example editor-scene hair colour package examples/haircolor-scene: an effect-editor scene
whose hair colour behaviour lays a colour picture over the hair the host's hair segmentation finds, in
the "Multiply" blend mode.

The scene holds one camera (drawing the final image over the package scene's input quad, as the
scene-sticker example's does; it sees the default layer only, not the behaviour's hair box pass) and
a node "haircolor" carrying a hair segmentation (Type 1), a face recognition and the hair colour
behaviour: Default_mode off, Overlay_mode 2 ("Multiply"), Color_mode 2 (the colour picture),
Texture_path the package's colour.png (one colour, COLOUR), Strength 1. Its children "render_kuai" and
"render_base" draw the recolour materials over a quad that spans the view; their TEXTURE_DIFFUSE is
the camera picture, named "LAST_QUEUE_TEXTURE" in the older material form.

    python3 tools/authoring/haircolor_scene_package.py scene /tmp/haircolor-scene.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/haircolor-scene.json examples/haircolor-scene/scene.bundle
    python3 tools/authoring/haircolor_scene_package.py package examples/haircolor-scene
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

BEHAVIOR = "comm:script/behavior/haircolor_behavior.lua"
QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
SHADERS = "comm:documents/editor_shaders/haircolor/"
KUAI_MATERIAL = SHADERS + "haircolor_changecolor_kuai.material"
BASE_MATERIAL = SHADERS + "haircolor_changecolor_base.material"
HAIR_SEGMENT, MULTIPLY, COLOUR_PICTURE = 1, 2, 2
COLOUR = (128, 204, 255)  # the colour picture's one colour
COLOUR_SIDE = 8

SCENE = scene_json.Scene("4a1c0c010000000000000000%08x")


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def child(n, name, material):
    inputs = {"TEXTURE_DIFFUSE": scene_json.named_texture("DEVICE_CAPTURE")}
    return SCENE.node(n, name, {"#100": SCENE.transform(n + 1, (0, 0, 0)),
                                "#101": SCENE.mesh_render(n + 2, QUAD_MESH, material, inputs=inputs)})


def hair_node(n):
    segment = {"__typename": "SegmentComponent", "__reference_uuid": SCENE.static_id(n + 2),
               "Type": float(HAIR_SEGMENT), "Active": True}
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(n + 3),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    members = {"__typename": "HairColorBehavior", "Default_mode": False, "Overlay_mode": float(MULTIPLY),
               "Color_mode": float(COLOUR_PICTURE), "Texture_path": "ress:colour.png", "Strength": 1.0,
               "hairSegment": reference(n + 2)}
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n + 4), "Active": True,
                 "Instances": scene_json.table(**{BEHAVIOR: members})}
    node = SCENE.node(n, "haircolor", {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": segment,
                                       "#102": recognition, "#103": behaviour})
    node["ChildNodes"] = scene_json.table(render_kuai=child(n + 10, "render_kuai", KUAI_MATERIAL),
                                          render_base=child(n + 20, "render_base", BASE_MATERIAL))
    return node


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.camera(5)
    camera["LayerMask"] = "1"  # the default layer: the hair box pass draws on a layer of its own
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": camera}),
        haircolor=hair_node(10))
    SCENE.write(out, "haircolor-scene", root)


def package(folder):
    path = pathlib.Path(folder)
    path.mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)
    row = bytes(COLOUR) * COLOUR_SIDE
    (path / "colour.png").write_bytes(scene_json.png(COLOUR_SIDE, COLOUR_SIDE, [row] * COLOUR_SIDE))


if __name__ == "__main__":
    commands = {"scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
