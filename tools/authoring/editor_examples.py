#!/usr/bin/env python3
"""Writes examples/editor: an editor-made scene of a cube and an empty node "lamp" (cube.json, its
bundle form cube.scene through `glimmora bundle encode`) and the editor action file edit.txt, which
opens it, adds a directional light to the lamp, takes it back and puts it back again, looking at the
edit view between the steps, and saves the result; and catalogue.txt, which writes the editor's node
catalogue (catalogue.json: the node library by folder and by pin type).

    python3 tools/authoring/editor_examples.py build/ci/tools/glimmora/glimmora examples/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/edit.txt --out /tmp/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/catalogue.txt --out /tmp/catalogue

Standard library only.
"""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_json as sj  # noqa: E402

CUBE_MESH = "comm:documents/model/cube.mesh"
MATERIAL = "comm:documents/material/scenelit.material"
# The lamp turned -60 degrees about x: its light (along its -z) comes from above the front, so the
# cube's front face (normal +z) sees it at 60 degrees (n.l = 0.5) and its top at 30 degrees.
LAMP_TURN = (-0.5, 0.0, 0.0, 0.8660254037844386)

EDIT = """\
# The cube scene edited in the editor: a directional light added to the lamp, taken back, put back.
open 'cube.scene'
frames 1
cmd create_component_command 'scene/lamp' 'LightComponent'
frames 2
undo
frames 2
redo
frames 2
save 'edit.scene'
"""

CATALOGUE = """\
# The editor's node catalogue: every node class of the library by folder and by pin type.
catalogue
"""


def scene():
    s = sj.Scene("e0170a00000000000000000000%06d")
    cube = s.node(3, "cube", {"#100": s.transform(4, (0, 0, 0)),
                              "#101": s.mesh_render(5, CUBE_MESH, MATERIAL)})
    turned = s.transform(7, (0, 2, 2))
    x, y, z, w = LAMP_TURN
    turned["LocalRotation"] = sj.vector("Quaternion", x=x, y=y, z=z, w=w)
    lamp = s.node(6, "lamp", {"#100": turned})
    root = s.node(2, "Root", {})
    root["ChildNodes"] = sj.table(cube=cube, lamp=lamp)
    return s.document("cube", root)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    glimmora, out = sys.argv[1], pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    sj.write_json(out / "cube.json", scene())
    subprocess.run([glimmora, "bundle", "encode", str(out / "cube.json"), str(out / "cube.scene")], check=True)
    (out / "edit.txt").write_text(EDIT)
    (out / "catalogue.txt").write_text(CATALOGUE)


if __name__ == "__main__":
    main()
