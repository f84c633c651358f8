#!/usr/bin/env python3
"""Writes the example contour effect examples/contourglow, an editor-made scene for the recording
face-walk and its person masks (tools/authoring/example_recording.py, `glimmora render --seg-masks`).

One scene whose camera (seeing the default layer only) carries a SegmentComponent (the person) and
the contour behaviour "ContourBehaviors" with two elements: a "Line" element, a cyan band along the
mask's edge (grown by `dilate` 100 and shrunk by `step` -50 ten-thousandths of the picture's smaller
side, softened by 2 and glowing blue by 4), and a "Texture" element, small magenta-to-violet stars on
the contour points (one every 15 mask pixels of the outline) from a 4 x 2 sprite sheet played at 10
frames a second. The camera also carries the sparkle behaviour "BlingBehavior" (the sparkles of
examples/blingscene; the walk has no specks bright enough to wake them).

    python3 tools/authoring/contour_example.py package examples/contourglow
    python3 tools/authoring/contour_example.py scene /tmp/contourglow.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/contourglow.json examples/contourglow/scene.bundle
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

SCENE = scene_json.Scene("c0a7001a0000000000000000%08x")
CONTOUR = "scrs:behavior/contour_behavior"
BLING = "comm:script/behavior/bling_behavior.lua"
QUAD_MESH = "comm:documents/mesh/default.dynamicmesh"
CONTOUR_MATERIAL = "comm:documents/contour_line/contour_sticker.material"
CELL = 32  # side of a sprite-sheet cell
COLUMNS, ROWS = 4, 2
# The cells' colours, magenta to violet: every one far from the line's cyan.
CELL_COLOURS = [(255, 40, 200), (255, 60, 160), (240, 40, 240), (220, 60, 255),
                (200, 40, 255), (255, 80, 220), (230, 20, 180), (210, 50, 230)]


def numbered(values):
    return scene_json.table(**{"#%d" % (i + 1): v for i, v in enumerate(values)})


def colour(r, g, b, a):
    return scene_json.vector("Color", r=r, g=g, b=b, a=a)


def element(node_n, overrides):
    members = {"__typename": "ContourBehavior", "node_uuid": SCENE.static_id(node_n),
               "render_uuid": SCENE.static_id(node_n + 2), "isActive": True}
    members.update(overrides)
    return members


LINE = {"ContourMaskType": 2.0, "dilate": 100.0, "step": -50.0, "featherRange": 2.0, "lightRange": 4.0,
        "GlowIntense": 60.0, "lineContrast": 0.5, "glowContrast": 0.0, "Material_mode": 2.0,
        "BlendColor": colour(0.1, 1.0, 0.9, 1.0), "LightColor": colour(0.2, 0.5, 1.0, 1.0),
        "Overlay_mode": 1.0, "Blend_opacity": 1.0}
TEXTURE = {"ContourMaskType": 1.0, "density": 10.0, "Texture_mode": 2.0, "textureX": 0.5,
           "Texture_paths": numbered(["ress:stars.png"]), "FPS": numbered([10.0]),
           "NumColms": numbered([float(COLUMNS)]), "NumRows": numbered([float(ROWS)]),
           "Overlay_mode": 1.0, "Blend_opacity": 1.0}


def contour_node(n, name):
    render = SCENE.mesh_render(n + 2, QUAD_MESH, CONTOUR_MATERIAL)
    render["RenderProperty"] = 0.0  # hidden and never culled: the behaviour shows it when it draws
    return SCENE.node(n, name, {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": render})


def scene(out):
    contours = {"__typename": "ContourBehaviors", "contour_num": 2.0,
                "contourBehaviors": numbered([element(20, LINE), element(30, TEXTURE)])}
    sparkles = {"__typename": "BlingBehavior", "texture_path": "ress:stars.png",
                "second_texture_path": "ress:stars.png", "bling_duration": 3.0, "blend_mode": 6.0}
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(7), "Active": True,
                 "Instances": scene_json.table(**{CONTOUR: contours, BLING: sparkles})}
    segment = {"__typename": "SegmentComponent", "__reference_uuid": SCENE.static_id(6), "Type": 0.0,
               "Active": True}
    lens = SCENE.camera(5)
    lens["LayerMask"] = "1"  # the default layer only: the passes of the behaviours stay out of its view
    camera = SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": lens, "#103": segment,
                                      "#104": behaviour})
    camera["ChildNodes"] = scene_json.table(contour1=contour_node(20, "contour1"),
                                            contour2=contour_node(30, "contour2"))
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(camera=camera)
    SCENE.write(out, "contourglow", root)


def star(u, v):
    """A four-pointed star's coverage at (u, v) in -1..1 of a cell."""
    r = math.hypot(u, v)
    rays = max(0.0, 1 - abs(u) / 0.25) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) / 0.25) * max(0.0, 1 - abs(u))
    return min(1.0, max(0.0, 1 - r / 0.5) * 2 + rays)


def sheet_png():
    """The 4 x 2 sheet of stars, one colour a cell, their coverage as alpha."""
    rows = []
    for y in range(ROWS * CELL):
        row = bytearray()
        for x in range(COLUMNS * CELL):
            cell = (y // CELL) * COLUMNS + x // CELL
            u, v = ((x % CELL) + 0.5) / CELL * 2 - 1, ((y % CELL) + 0.5) / CELL * 2 - 1
            row += bytes(CELL_COLOURS[cell]) + bytes((round(255 * star(u, v)),))
        rows.append(bytes(row))
    return scene_json.png(COLUMNS * CELL, ROWS * CELL, rows, colour_type=6)


def package(folder):
    path = pathlib.Path(folder)
    path.mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(path)
    (path / "stars.png").write_bytes(sheet_png())


if __name__ == "__main__":
    scene_json.run_commands(__doc__, package=package, scene=scene)
