#!/usr/bin/env python3
"""Writes the example package examples/faceliquify: face liquify as the effect editor makes it, a host node
with a FaceEditor (comm:script/tressel3/FaceEditorBehavior) and two lenses on the face.

The host node "liquify" holds the orthographic camera at (0, 0, 1) (a view two units wide and high), a
recognition component (face results), a render component that the behaviour gives its grid, material and
picture (the camera frame, "DEVICE_CAPTURE"), and the FaceEditor. Its children are the lenses, each a
face-liquify component on face 0 ("human", FaceType 0):

- "eye": slot 0, "plane" at PlaneCoef (-0.5, 0) (half the eye distance from the point between the eyes
  towards the left eye), mirrored (slot 6, on the right eye), stretched 1.3 both ways;
- "chin": slot 1, "triangle" at the weights CHIN_WEIGHTS of the outline landmarks CHIN_TRIANGLE,
  squeezed 0.8 both ways.

    python3 tools/authoring/faceliquify_package.py scene /tmp/faceliquify.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/faceliquify.json examples/faceliquify/scene.bundle
    python3 tools/authoring/faceliquify_package.py package examples/faceliquify
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

FACE_EDITOR_PATH = "comm:script/tressel3/FaceEditorBehavior"
EYE = {"Index": 0.0, "CoorMode": "plane", "PlaneCoef": (-0.5, 0.0), "IsMirror": True, "CoefX": 0.7,
       "CoefY": 0.45, "Intensity": 1.3, "Radius": 1.0}
CHIN_TRIANGLE, CHIN_WEIGHTS = (15, 16, 17), (0.25, 0.5, 0.25)
CHIN = {"Index": 1.0, "CoorMode": "triangle", "IsMirror": False, "CoefX": 1.0, "CoefY": 0.6, "Intensity": 0.8,
        "Radius": 1.0}

SCENE = scene_json.Scene("1f0e11c00000000000000000%08x")


def lens(n, name, settings):
    component = {"__typename": "FaceLiquifyComponent", "__reference_uuid": SCENE.static_id(n + 1), "FaceType": 0.0,
                 "CoorMode": settings["CoorMode"], "Index": settings["Index"], "IsMirror": settings["IsMirror"],
                 "FaceIndex": 0.0, "CoefX": settings["CoefX"], "CoefY": settings["CoefY"],
                 "IntensityX": settings["Intensity"], "IntensityY": settings["Intensity"],
                 "Radius": settings["Radius"], "CartesianCoor": scene_json.v2(0, 0),
                 "CurrentTriangle": scene_json.v3(*CHIN_TRIANGLE), "BaryCoef": scene_json.v3(*CHIN_WEIGHTS),
                 "PlaneCoef": scene_json.v2(*settings.get("PlaneCoef", (0.0, 0.0))), "Active": True}
    return SCENE.node(n, name, {"#140": component})


def host():
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(12), "Enable": True,
                   "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    render = {"__typename": "RenderComponent", "__reference_uuid": SCENE.static_id(13), "Sequence": 0.0,
              "RenderOrder": 1.0, "RenderMode": 0.0, "RenderProperty": 1.0, "ResourceType": 0.0,
              "MaterialEntities": scene_json.table(), "Active": True}
    editor = {"__typename": "FaceEditor", "__reference_uuid": SCENE.static_id(15), "Subject": "human"}
    script = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(14), "Active": True,
              "Instances": scene_json.table(**{FACE_EDITOR_PATH: editor})}
    node = SCENE.node(10, "liquify", {"#100": SCENE.transform(11, (0, 0, 1)), "#101": render,
                                      "#102": SCENE.camera(16), "#103": recognition, "#110": script})
    node["ChildNodes"] = scene_json.table(eye=lens(20, "eye", EYE), chin=lens(30, "chin", CHIN))
    return node


def scene(out):
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(liquify=host())
    SCENE.write(out, "faceliquify", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
