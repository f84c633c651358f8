#!/usr/bin/env python3
"""Writes the example lens-and-glitch package examples/lensglitch: one scene bundle whose camera
swells the picture around the face of the recording's first frame with "cclens", then pushes two
bands of rows sideways with "glitch".

The camera sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, with
no render target of its own, so it draws the final image. Its effects, stored with queues 100 and
310: cclens ("Center" the mean of the first face's points of examples/recordings/face-walk/point.txt
in texture coordinates of the 360 x 640 view, v counted from the bottom; "Size" 0.25 of the width;
"Convergence" 60) and glitch (bands starting at v 0.40 (through the mouth) and 0.86, 0.04 and 0.02 high, pushed by 2 %
of the width).

    python3 tools/authoring/lensglitch_package.py scene /tmp/lensglitch.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/lensglitch.json examples/lensglitch/scene.bundle
    python3 tools/authoring/lensglitch_package.py package examples/lensglitch
"""
import pathlib

import scene_json

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("1e45911c000000000000400%09x")
POINTS = pathlib.Path(__file__).resolve().parents[2] / "examples/recordings/face-walk/point.txt"
POINT_SPACE = (720.0, 1280.0)


def face_start():
    """The mean of the first face's points of the first frame, in texture coordinates, v from the bottom."""
    mx, my = scene_json.first_face_mean(POINTS)
    u = mx / POINT_SPACE[0]
    v = 1.0 - my / POINT_SPACE[1]
    return round(u, 4), round(v, 4)


def effects():
    cu, cv = face_start()
    lens = {"Center": scene_json.v2(cu, cv), "Size": scene_json.v1(0.25), "Convergence": scene_json.v1(60)}
    glitch = {"bounds1": scene_json.v2(0.40, 0.04), "bounds2": scene_json.v2(0.86, 0.02),
              "texelWidth": scene_json.v1(2)}
    return [scene_json.post_effect(SCRIPTS + "cclens", 100, lens),
            scene_json.post_effect(SCRIPTS + "glitch", 310, glitch)]


def scene(out):
    SCENE.write_camera_scene(out, "lensglitch", effects())


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
