#!/usr/bin/env python3
"""Writes the example zoom-blur package examples/zoomblur: one scene bundle whose camera blurs the
camera picture away from the face of the recording's first frame with "radialblur", then pixelates
it in tall narrow cells with "mosaic".

The camera sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, with
no render target of its own, so it draws the final image. Its effects, stored with queues 100 and
310: radialblur ("BlurScale" 60, "BlurCenter" the mean of the first face's points of
examples/recordings/face-walk/point.txt, brought from the recording's 720 x 1280 point space to the
360 x 640 view, y counted from the bottom) and mosaic (cells of 3 x 24 pixels about the view's
middle).

    python3 tools/authoring/zoomblur_package.py scene /tmp/zoomblur.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/zoomblur.json examples/zoomblur/scene.bundle
    python3 tools/authoring/zoomblur_package.py package examples/zoomblur
"""
import pathlib

import scene_json

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000400%09x")
POINTS = pathlib.Path(__file__).resolve().parents[2] / "examples/recordings/face-walk/point.txt"
POINT_SPACE = (720.0, 1280.0)
VIEW = (360.0, 640.0)


def face_start():
    """The mean of the first face's points of the first frame, in view pixels, y from the bottom."""
    mx, my = scene_json.first_face_mean(POINTS)
    x = mx * VIEW[0] / POINT_SPACE[0]
    y = my * VIEW[1] / POINT_SPACE[1]
    return round(x, 1), round(VIEW[1] - y, 1)


def effects():
    cx, cy = face_start()
    radial = {"BlurScale": scene_json.v1(60), "BlurCenter": scene_json.v2(cx, cy)}
    mosaic = {"mosaic_size": scene_json.v2(3, 24), "mosaic_center": scene_json.v2(0.5, 0.5)}
    return [scene_json.post_effect(SCRIPTS + "radialblur", 100, radial),
            scene_json.post_effect(SCRIPTS + "mosaic", 310, mosaic)]


def scene(out):
    SCENE.write_camera_scene(out, "zoomblur", effects())


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
