#!/usr/bin/env python3
"""Writes the example sparkle and line filters examples/bling and examples/lines, stylish filters
loaded with the host entry LoadStylishFilter, for the recording sparkle-walk (its specks and hand,
tools/authoring/example_recording.py).

examples/bling: the sparkle effect ("bling") with a four-pointed star, white at its centre and fading
along its rays to black (the sparkles are added to the picture), and settings that pick the
recording's specks as the demo renders them, at 360 x 640 (twice the recording's size): patches of
10 pixels (the specks' size and grid there), a patch brighter than 200 and by more than 60 than at
least 0.8 of its neighbours carries a sparkle of up to 40 pixels, at most 40 a frame. The face (its skin is as bright, but so are its neighbours) and the hand carry none.

examples/lines: the line effect ("line"): 24 horizontal lines of 30 vertices in 3 systems, which
sway where the hand moves.

examples/blingscene: the same sparkles made in the effect editor: one scene whose camera (as
scene_json's camera scenes have it, seeing the default layer only, so that the sparkles' patch pass
stays out of its view) carries the sparkle behaviour "BlingBehavior" with the star (white, its
brightness as alpha) as both textures, the settings of examples/bling, a lifetime of 3 frames of
which half are single-frame sparkles, and blend mode "Screen".

    python3 tools/authoring/sparkle_examples.py packages examples
    python3 tools/authoring/sparkle_examples.py scene /tmp/blingscene.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/blingscene.json examples/blingscene/scene.bundle
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

STAR = 32  # side of the sparkle texture

BLING = {"bling": {"texture": "ress:bling.png",
                   "config": {"patch_size": 10, "max_bling_size": 40, "bling_size_curve_order": 1.0,
                              "max_bling_num": 40, "intensity_threshold": 200, "intensity_delta_threshold": 60,
                              "neighbor_count_threshold": 0.8}}}
LINES = {"line": {"config": {"line_num": 24, "vertex_num_per_line": 30, "line_system_num": 3,
                             "is_vertical": False}}}


def star(x, y):
    """The star's brightness at a texel: a soft core and two thin rays, 0 at the border."""
    u, v = (x + 0.5) / STAR * 2 - 1, (y + 0.5) / STAR * 2 - 1
    r = math.hypot(u, v)
    core = max(0.0, 1 - r / 0.35)
    rays = max(0.0, 1 - abs(u) / 0.12) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) / 0.12) * max(0.0, 1 - abs(u))
    level = min(1.0, core + rays)
    return (round(255 * level),) * 3


def star_png(alpha=False):
    """The star, RGB (added to the picture), or white with the star as alpha (laid over it)."""
    if alpha:
        rows = [bytes(c for x in range(STAR) for c in (255, 255, 255, star(x, y)[0])) for y in range(STAR)]
        return scene_json.png(STAR, STAR, rows, colour_type=6)
    return scene_json.png(STAR, STAR, [bytes(c for x in range(STAR) for c in star(x, y)) for y in range(STAR)])


SCENE = scene_json.Scene("5f11e9a50000000000000000%08x")
BEHAVIOR = "comm:script/behavior/bling_behavior.lua"


def scene(out):
    settings = dict(BLING["bling"]["config"])
    members = {"__typename": "BlingBehavior", "texture_path": "ress:bling.png",
               "second_texture_path": "ress:bling.png", "bling_duration": 3.0, "instant_bling_ratio": 0.5,
               "blend_mode": 6.0}
    members.update({k: float(v) for k, v in settings.items()})
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(6), "Active": True,
                 "Instances": scene_json.table(**{BEHAVIOR: members})}
    lens = SCENE.camera(5)
    lens["LayerMask"] = "1"  # the default layer only: the sparkles' patch pass stays out of its view
    camera = {"#100": SCENE.transform(4, (0, 0, 1)), "#102": lens, "#103": behaviour}
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(camera=SCENE.node(3, "camera", camera))
    SCENE.write(out, "blingscene", root)


def write(root):
    bling = root / "bling"
    bling.mkdir(parents=True, exist_ok=True)
    (bling / "config.json").write_text(json.dumps(BLING, indent=2) + "\n")
    (bling / "bling.png").write_bytes(star_png())
    lines = root / "lines"
    lines.mkdir(parents=True, exist_ok=True)
    (lines / "config.json").write_text(json.dumps(LINES, indent=2) + "\n")
    blingscene = root / "blingscene"
    blingscene.mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(blingscene)
    (blingscene / "bling.png").write_bytes(star_png(alpha=True))


if __name__ == "__main__":
    scene_json.run_commands(__doc__, packages=lambda folder: write(pathlib.Path(folder)), scene=scene)
