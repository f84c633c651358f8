#!/usr/bin/env python3
"""Writes the example reflection package examples/reflection: one scene bundle whose camera renders two
colour attachments (stored `ColorAttachmentCount` 2) and runs the library's "screen_space_reflection"
(stored queue 320) over what it draws: the package scene's input quad (the image after the Sticker
layer), a dark floor card marked reflective and an upright bright card standing on it, unmarked.

Both cards are drawn with the surface shader (comm:documents/material/shaders/surface.shader,
docs/formats.md), which writes beside each colour the view-space normal, the depth and the reflection
mask. The floor spans world x -0.7..0.7 and y -0.8..-0.1; its normal (0, 0.851, 0.525) leans towards
the viewer so that its reflected ray climbs the screen, and its depth 0.6 + 0.5 y rises twice as fast
as the ray's, so the floor mirrors what stands on it. The card spans x -0.3..0.3 and y -0.1..0.6 at the
floor's far depth 0.55. The view is two units wide and high, y up.

    python3 tools/authoring/reflection_package.py gltf /tmp/reflection
    build/ci/tools/glimmora/glimmora mesh import /tmp/reflection/floor.gltf examples/reflection/floor
    build/ci/tools/glimmora/glimmora mesh import /tmp/reflection/card.gltf examples/reflection/card
    python3 tools/authoring/reflection_package.py scene /tmp/reflection.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/reflection.json examples/reflection/scene.bundle
    python3 tools/authoring/reflection_package.py package examples/reflection
"""
import pathlib

import scene_json

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000900%09x")

# name: (x0, x1, y0, y1), colour (0-1 RGB), normal, depth (at y 0, per unit of y), reflective
SURFACES = {
    "floor": ((-0.7, 0.7, -0.8, -0.1), (0.24, 0.24, 0.27), (0.0, 0.851, 0.525), (0.6, 0.5), 1.0),
    "card": ((-0.3, 0.3, -0.1, 0.6), (0.94, 0.63, 0.24), (0.0, 0.0, 1.0), (0.55, 0.0), 0.0),
}

MATERIAL = """// The example's {name}: the surface shader with its colour, normal, depth and reflection mask.
#include "comm:documents/material/shaders/transform.shader"
#include "comm:documents/material/shaders/surface.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE Surface
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = {{ ALPAH_OFF }}
DRAW_MODE = {{ CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }}
STENCIL_MODE = {{ STENCIL_OFF }}
VERTEX_SHADER = {{ "TransformPosition", "SurfacePosition" }}
FRAGMENT_SHADER = {{ "SurfaceData", "OutputColor" }}
PARAMETERS = {{ SURFACE_COLOR = {c[0]} {c[1]} {c[2]} 1, SURFACE_NORMAL = {n[0]} {n[1]} {n[2]}, SURFACE_DEPTH = {d[0]} {d[1]}, SURFACE_REFLECTIVE = {r} }}
#END_DEFINE
"""


def gltf(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    for name, ((x0, x1, y0, y1), _, _, _, _) in SURFACES.items():
        corners = [(x0, y1, 0.0), (x0, y0, 0.0), (x1, y1, 0.0), (x1, y0, 0.0)]
        scene_json.write_coloured_gltf(str(pathlib.Path(folder) / (name + ".gltf")), name, corners,
                                       [0, 1, 2, 2, 1, 3], (255, 255, 255))


def scene(out):
    ssr = scene_json.post_effect(SCRIPTS + "screen_space_reflection", 320, {})
    camera = SCENE.camera(5, [ssr])
    camera["ColorAttachmentCount"] = 2.0
    children = {"camera": SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": camera})}
    for i, name in enumerate(SURFACES):
        render = SCENE.mesh_render(8 + 3 * i, "ress:%s/%s.mesh" % (name, name), "ress:%s.material" % name)
        render["RenderOrder"] = float(1 + i)
        children[name] = SCENE.node(6 + 3 * i, name, {"#100": SCENE.transform(7 + 3 * i, (0, 0, 0)), "#101": render})
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(**children)
    SCENE.write(out, "reflection", root)


def package(folder):
    scene_json.write_scene_config(folder)
    for name, (_, colour, normal, depth, reflective) in SURFACES.items():
        (pathlib.Path(folder) / (name + ".material")).write_text(
            MATERIAL.format(name=name, c=colour, n=normal, d=depth, r=reflective))


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
