#!/usr/bin/env python3
"""Writes examples/editor: an editor-made scene of a cube and an empty node "lamp" (cube.json, its
bundle form cube.scene through `glimmora bundle encode`) and the editor action file edit.txt, which
opens it, adds a directional light to the lamp, takes it back and puts it back again, looking at the
edit view between the steps, and saves the result; catalogue.txt, which writes the editor's node
catalogue (catalogue.json: the node library by folder and by pin type); and a scene of a node "box"
(a transform, a flat white cube's render and a blueprint component holding an empty blueprint) and a
camera at (0, 0, 3) looking down -z, an orthographic view two units wide and high (box.json,
box.scene), with wrapdump.txt, which adds two nodes to that blueprint through the edit wrapper, takes
one back and dumps the blueprint and its node menus to the log between the steps, and selftest.txt,
which plays the blueprint edit self-test over it and saves the result.

    python3 tools/authoring/editor_examples.py build/ci/tools/glimmora/glimmora examples/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/edit.txt --out /tmp/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/catalogue.txt --out /tmp/catalogue
    build/ci/tools/glimmora/glimmora editor examples/editor/wrapdump.txt --out /tmp/wrapdump
    build/ci/tools/glimmora/glimmora editor examples/editor/selftest.txt --out /tmp/selftest

Standard library only.
"""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import blueprint_json as bj  # noqa: E402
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

WRAPDUMP = """\
# The box's empty blueprint edited through the edit wrapper: a tick and a print added, the print
# taken back, the blueprint dumped to editor.log after each step, then its two node menus.
open 'box.scene'
dump 'scene/box/BlueprintComponent'
wrap 'scene/box/BlueprintComponent' AddBluePrintNode 'bluecore.bluenodes.event.tick' 0 0
wrap 'scene/box/BlueprintComponent' AddBluePrintNode 'bluecore.bluenodes.utility.print' 200 0
dump 'scene/box/BlueprintComponent'
undo
dump 'scene/box/BlueprintComponent'
dumpcontext 'scene/box/BlueprintComponent'
dumpclassify 'scene/box/BlueprintComponent'
"""

SELFTEST = """\
# The blueprint edit self-test over the box's empty blueprint: its 27 edits through the edit wrapper,
# the blueprint and its game copy dumped after the first; the edited scene saved.
open 'box.scene'
play
selftest 'scene/box/BlueprintComponent' all
save 'out.scene'
"""


def box_scene():
    s = sj.Scene("e0196b00000000000000000000%06d")
    blueprint = bj.Graph("BluePrint", _clsName="Box", _clsId="Blue_box")
    box = s.node(3, "box", {"#100": s.transform(4, (0, 0, 0)),
                            "#101": s.mesh_render(6, CUBE_MESH),
                            "#111": bj.component(s.static_id(5), bj.BLUEPRINT_KEY, blueprint)})
    camera = s.node(7, "camera", {"#100": s.transform(8, (0, 0, 3)), "#102": s.camera(9)})
    root = s.node(2, "Root", {})
    root["ChildNodes"] = sj.table(box=box, camera=camera)
    return s.document("box", root)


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
    sj.write_json(out / "box.json", box_scene())
    subprocess.run([glimmora, "bundle", "encode", str(out / "box.json"), str(out / "box.scene")], check=True)
    (out / "wrapdump.txt").write_text(WRAPDUMP)
    (out / "selftest.txt").write_text(SELFTEST)


if __name__ == "__main__":
    main()
