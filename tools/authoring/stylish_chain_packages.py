#!/usr/bin/env python3
"""Writes the example stylish packages of the post-effect chains, with nothing but the standard library:

examples/stylishblend: a keyframed stylish chain (the package key "StylishFilters"), loaded with the
host entry LoadStylishFilter. One material, the library's blend layer, keys its blend texture from an
image sequence of SEQUENCE_LENGTH solid images (seq/blend_NN.png, image i in sequence_colour(i)) by an
interpolated "imageIndex" from image 0 at frame 0 to image 59 at frame 59, so frame f shows image f;
its opacity (BLEND_OPACITY) and mode (Normal) are set once. The loop is 60 frames and the material is
on only in its track's window, frames WINDOW_START to WINDOW_START + WINDOW_LENGTH - 1: there each
pixel is mix(picture, sequence_colour(f), BLEND_OPACITY); elsewhere the picture is unchanged.

examples/texfilter: the shipped filter script statictexmain (the package key "posteffectfilter"),
loaded with LoadStylishFilter and shown with SetShowStylishFilter(true). Its chain grades the picture
through the library's "lut" with the package's warm table (warm.png, the warm grade of lut_images.py),
then lays the opaque OVERLAY colour over it with the blend layer (Normal, opacity 1). The host's filter
strength s (SetStrengthForFilter) scales the blend: each pixel is mix(warm(picture), OVERLAY, s).

    python3 tools/authoring/stylish_chain_packages.py stylishblend examples/stylishblend
    python3 tools/authoring/stylish_chain_packages.py texfilter examples/texfilter
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import lut_images  # noqa: E402

SEQUENCE_LENGTH = 60
WINDOW_START = 3
WINDOW_LENGTH = 5
BLEND_OPACITY = 0.5
OVERLAY = (30, 200, 220)
IMAGE_SIDE = 8
BLEND_LAYER = "comm:script/tamrixutility/posteffect/blendlayer"


def sequence_colour(i):
    return (250 - 3 * i, 40 + 3 * i, 120)


def solid(rgb):
    return lut_images.png(IMAGE_SIDE, IMAGE_SIDE, lambda x, y: bytes(rgb))


def stylishblend(folder):
    folder = pathlib.Path(folder)
    files = {folder / "seq" / ("blend_%02d.png" % i): solid(sequence_colour(i)) for i in range(SEQUENCE_LENGTH)}
    chain = {
        "Loop": SEQUENCE_LENGTH,
        "MainCameraEffects": {
            "ImageSequences": [{"PathFormat": "ress:seq/blend_%02d.png", "StartNumber": 0,
                                "Count": SEQUENCE_LENGTH}],
            "Materials": [{"Path": BLEND_LAYER, "Parameters": [
                {"Name": "BlendTex", "Type": "imageIndex"},
                {"Name": "BlendOpacity", "Type": "vector"},
                {"Name": "BlendMode", "Type": "vector"}]}],
            "SetupOnce": [{"MaterialIndex": 1, "ParameterValues": [
                {"ParameterIndex": 2, "Value": [BLEND_OPACITY]},
                {"ParameterIndex": 3, "Value": [1]}]}],
            "Tracks": [{"Start": WINDOW_START, "Duration": WINDOW_LENGTH, "MaterialIndex": 1,
                        "ParameterValues": [{"ParameterIndex": 1, "Interpolate": True, "ImageSequenceIndex": 1,
                                             "Table": [{"Time": 0, "Value": 0},
                                                       {"Time": SEQUENCE_LENGTH - 1,
                                                        "Value": SEQUENCE_LENGTH - 1}]}]}],
        },
    }
    files[folder / "config.json"] = (json.dumps({"StylishFilters": chain}, indent=2) + "\n").encode()
    return files


def texfilter(folder):
    folder = pathlib.Path(folder)
    config = {"posteffectfilter": {"script": "scrs:posteffect_filter/statictexmain", "config": {"posteffect": [
        {"lut": {"LutTexEntity": "ress:warm.png"}},
        {"blendlayer": {"BlendTex": "ress:overlay.png", "BlendOpacity": 1, "BlendMode": "Normal"}}]}}}
    return {
        folder / "config.json": (json.dumps(config, indent=2) + "\n").encode(),
        folder / "warm.png": lut_images.square_table(lut_images.warm),
        folder / "overlay.png": solid(OVERLAY),
    }


if __name__ == "__main__":
    commands = {"stylishblend": stylishblend, "texfilter": texfilter}
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in commands:
        sys.exit(__doc__)
    sys.exit(lut_images.write(commands[sys.argv[1]](sys.argv[2]), len(sys.argv) == 4 and sys.argv[3] == "--check"))
