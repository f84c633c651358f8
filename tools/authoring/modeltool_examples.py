#!/usr/bin/env python3
"""Writes the model tool's example test data, examples/modeltool/test, for

    glimmora render --entry modeltool --test-data examples/modeltool/test \
        --exec "ExportModels('test:models', false)" --exec "ExportFaceBs('face')" \
        --exec "ShowResourceUsage('test:models/mesh/a')" --count 1 --out DIR

(the run works on its scratch copy of the folder under DIR, never on examples/):

  models/     two OBJ models, a.obj (a unit cube) and b.obj (a square of two triangles), the texture
              folder tex/ (the tex_map textures of mesh "a" and the fixed texture) and config.json with
              `default`, `tex_map`, `fixed_textures` and `mesh_json_key`;
  face/       face.fbx, an ASCII FBX model "face" of a 3 x 3 grid of vertices with three blend shapes
              (SHAPES: name -> {vertex: offset}), and its config.json.

    python3 tools/authoring/modeltool_examples.py examples/modeltool
"""
import json
import pathlib
import sys

# The face grid: vertex (row r, column c) at (c - 1, 1 - r, 0), numbered r * 3 + c.
GRID = [(c - 1.0, 1.0 - r, 0.0) for r in range(3) for c in range(3)]
QUADS = [(0, 3, 4, 1), (1, 4, 5, 2), (3, 6, 7, 4), (4, 7, 8, 5)]
# The blend shapes, each moving a few vertices by an offset (x, y, z).
SHAPES = [
    ("head_eyeblink_l", {0: (0.0, -0.25, 0.0), 1: (0.0, -0.125, 0.0)}),
    ("jawopenmouthclose", {6: (0.0, -0.5, 0.0), 7: (0.0, -0.5, 0.25), 8: (0.0, -0.5, 0.0)}),
    ("eyeBlink_L", {2: (0.1, 0.2, -0.3)}),
]


def numbers(values):
    return ",".join(repr(float(v)) if not float(v).is_integer() else str(int(v)) for v in values)


def array(name, values, indent):
    return "%s%s: *%d {\n%s\ta: %s\n%s}\n" % (indent, name, len(values), indent, numbers(values), indent)


def face_fbx():
    """The ASCII FBX 7.4 text of the face: geometry, model, one blend-shape deformer with a channel
    and a shape geometry per shape (the shape's vertices are offsets of its indexed vertices)."""
    out = ["; FBX 7.4.0 project file\n",
           "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n}\n",
           "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
           "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",1\n\t}\n}\n",
           "Objects:  {\n"]
    polygons = []
    for quad in QUADS:
        polygons += list(quad[:3]) + [-quad[3] - 1]
    out.append("\tGeometry: 1000, \"Geometry::face\", \"Mesh\" {\n")
    out.append(array("Vertices", [v for p in GRID for v in p], "\t\t"))
    out.append(array("PolygonVertexIndex", polygons, "\t\t"))
    out.append("\t\tGeometryVersion: 124\n\t}\n")
    out.append("\tModel: 2000, \"Model::face\", \"Mesh\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n\t\t}\n"
               "\t\tShading: T\n\t\tCulling: \"CullingOff\"\n\t}\n")
    out.append("\tDeformer: 3000, \"Deformer::face\", \"BlendShape\" {\n\t\tVersion: 100\n\t}\n")
    for i, (name, moved) in enumerate(SHAPES):
        out.append("\tDeformer: %d, \"SubDeformer::%s\", \"BlendShapeChannel\" {\n\t\tVersion: 100\n"
                   "\t\tDeformPercent: 0\n" % (3100 + i, name))
        out.append(array("FullWeights", [100], "\t\t"))
        out.append("\t}\n")
        out.append("\tGeometry: %d, \"Geometry::%s\", \"Shape\" {\n\t\tVersion: 100\n" % (4100 + i, name))
        indexes = sorted(moved)
        out.append(array("Indexes", indexes, "\t\t"))
        out.append(array("Vertices", [v for k in indexes for v in moved[k]], "\t\t"))
        out.append(array("Normals", [0] * (3 * len(indexes)), "\t\t"))
        out.append("\t}\n")
    out.append("}\n")
    out.append("Connections:  {\n\tC: \"OO\",2000,0\n\tC: \"OO\",1000,2000\n\tC: \"OO\",3000,1000\n")
    for i in range(len(SHAPES)):
        out.append("\tC: \"OO\",%d,3000\n\tC: \"OO\",%d,%d\n" % (3100 + i, 4100 + i, 3100 + i))
    out.append("}\n")
    return "".join(out)


CUBE_OBJ = """o a
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
f 1 4 3 2
f 5 6 7 8
f 1 2 6 5
f 2 3 7 6
f 3 4 8 7
f 4 1 5 8
"""

SQUARE_OBJ = """o b
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
f 1 2 3
f 1 3 4
"""

MODELS_CONFIG = {
    "default": {"render": "comm:documents/material/nl_simple.material", "pos": [0, 0, 0],
                "texture": "data/none.tga"},
    "tex_map": {"a": "cube"},
    "fixed_textures": ["env.tga"],
    "mesh_json_key": "blendshape",
}

FACE_CONFIG = {"default": {"render": "comm:documents/material/nl_simple.material"}}


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def main(folder):
    test = pathlib.Path(folder) / "test"
    write(test / "models" / "a.obj", CUBE_OBJ)
    write(test / "models" / "b.obj", SQUARE_OBJ)
    for name in ("cube.tga", "cube_n.tga", "cube_sp.tga", "cube_g.tga", "env.tga"):
        write(test / "models" / "tex" / name, "texture " + name + "\n")
    write(test / "models" / "config.json", json.dumps(MODELS_CONFIG, indent=2) + "\n")
    write(test / "face" / "face.fbx", face_fbx())
    write(test / "face" / "config.json", json.dumps(FACE_CONFIG, indent=2) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/modeltool")
