#!/usr/bin/env python3
"""Writes the editor examples of the asset tools into examples/editor:

- importproject/, a project (proj:) whose scene assets/scene_a/importmat.scene holds a node "importer"
  with the material-parameter import (ImportMatParam) naming the dump proj:dump/params.json: two
  meshes, three materials (hair.mat, body.mat and shared.mat, which both meshes name), numbers,
  vectors and colours, and a texture record for the image dump/tex/hair.png; importmat.txt presses
  its "Import Asset" button, so that the run's copy of the project gets dump/mat/*.mat and the
  image's edited meta file dump/tex/hair.png.meta;
- copyvtuber.scene (copyvtuber.json), a node "copier" holding the behaviour-set copier
  (CopyVtuberBehavior) from the node "source", which carries the avatar behaviours animationSwitch
  and track_blendshape_behavior and the test behaviour, to the empty node "target"; copyvtuber.txt
  presses its copy button, saves the copy (copied.scene) and takes the four steps back.

    python3 tools/authoring/editor_assettools_examples.py build/ci/tools/glimmora/glimmora examples/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/importmat.txt --out /tmp/importmat \\
        --project examples/editor/importproject
    build/ci/tools/glimmora/glimmora editor examples/editor/copyvtuber.txt --out /tmp/copyvtuber

Standard library only.
"""
import json
import pathlib
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_json as sj  # noqa: E402

IMPORT_PATH = "scrs:behavior/ImportMatParam/ImportMatParam"
COPY_PATH = "scrs:behavior/copy_vtuber"
ANIMATION_SWITCH = "scrs:behavior/animation/animationSwitch"
TRACK_BLENDSHAPE = "scrs:behavior/tracking_behavior/track_blendshape_behavior"
TEST_BEHAVIOUR = "scrs:behavior/testbehavior"

IMPORTMAT = """\
# The material-parameter import: the importer's "Import Asset" button pressed once, the import run at
# the next frame; the run's project copy (DIR/project) then holds dump/mat/hair.mat, body.mat and
# shared.mat and the edited texture meta dump/tex/hair.png.meta.
open 'proj:assets/scene_a/importmat.scene'
frames 1
press 'scene/importer' '%s' 'tryImportParam'
frames 1
""" % IMPORT_PATH

COPYVTUBER = """\
# The avatar behaviour-set copier: the copy button pressed once, the copy made at the next frame (a
# script component, an animation component, animationSwitch and track_blendshape_behavior on the
# target), saved, then the four steps taken back in reverse order.
open 'copyvtuber.scene'
frames 1
press 'scene/copier' '%s' 'tryCopy'
frames 1
save 'copied.scene'
undo
undo
undo
undo
frames 1
save 'undone.scene'
""" % COPY_PATH


def texture(path, wrap, filter_mode, fmt):
    return {"type": "Texture", "Path": path, "MipmapCount": 4, "WrapMode": wrap, "FilterMode": filter_mode,
            "AnisoLevel": 2, "GraphicsFormat": fmt, "ST": [2, 2, 0, 0]}


def dump():
    shared = {"_ShaderName": "cel_metal", "_Color": {"type": "Color", "data": [0.8, 0.8, 0.9, 1]},
              "_ShadowThreshold": {"type": "Float", "data": 0.4}}
    return {
        "hair": {
            "hair.mat": {"_ShaderName": "cel_hair",
                         "_MainTex": texture("tex/hair.png", "Clamp", "Trilinear", "R8G8B8A8_SRGB"),
                         "_Color": {"type": "Color", "data": [0.9, 0.5, 0.3, 1]},
                         "_ShadowColor": {"type": "Vector", "data": [0.5, 0.3, 0.3, 1]},
                         "_Glossiness": {"type": "Float", "data": 0.7}},
            "shared.mat": shared,
        },
        "body": {
            "body.mat": {"_ShaderName": "vtuber_body", "_ShadowThreshold": {"type": "Float", "data": 0.6},
                         "_OutlineWidth": {"type": "Float", "data": 2}},
            "shared.mat": shared,
        },
    }


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def importmat_scene():
    s = sj.Scene("e0203a00000000000000000000%06d")
    importer = {"__typename": "ScriptComponent", "__reference_uuid": s.static_id(5), "Active": True,
                "Instances": sj.table(**{IMPORT_PATH: {"__typename": "ImportMatParam",
                                                       "MaterialParamsConfig": "proj:dump/params.json",
                                                       "tryImportParam": False}})}
    node = s.node(3, "importer", {"#100": s.transform(4, (0, 0, 0)), "#101": importer})
    root = s.node(2, "Root", {})
    root["ChildNodes"] = sj.table(importer=node)
    return s.document("importmat", root)


def reference(s, n):
    return {"__typename": "reference", "refid": s.static_id(n)}


def copyvtuber_scene():
    s = sj.Scene("e0203b00000000000000000000%06d")
    behaviours = {"__typename": "ScriptComponent", "__reference_uuid": s.static_id(6), "Active": True,
                  "Instances": sj.table(**{
                      TEST_BEHAVIOUR: {"__typename": "TestBehavior"},
                      ANIMATION_SWITCH: {"__typename": "AnimationSwitch"},
                      TRACK_BLENDSHAPE: {"__typename": "TrackBlendshape"}})}
    source = s.node(4, "source", {"#100": s.transform(5, (0, 0, 0)), "#101": behaviours})
    target = s.node(7, "target", {"#100": s.transform(8, (1, 0, 0))})
    copier_scripts = {"__typename": "ScriptComponent", "__reference_uuid": s.static_id(11), "Active": True,
                      "Instances": sj.table(**{COPY_PATH: {"__typename": "CopyVtuberBehavior",
                                                           "copyFromNode": reference(s, 4),
                                                           "copyToNode": reference(s, 7),
                                                           "tryCopy": False}})}
    copier = s.node(9, "copier", {"#100": s.transform(10, (0, 0, 0)), "#101": copier_scripts})
    root = s.node(2, "Root", {})
    root["ChildNodes"] = sj.table(copier=copier, source=source, target=target)
    return s.document("copyvtuber", root)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    glimmora, out = sys.argv[1], pathlib.Path(sys.argv[2])
    project = out / "importproject"
    (project / "assets/scene_a").mkdir(parents=True, exist_ok=True)
    (project / "dump/tex").mkdir(parents=True, exist_ok=True)
    (project / "dump/params.json").write_text(json.dumps(dump(), indent=2) + "\n")
    (project / "dump/tex/hair.png").write_bytes(png(8, 8, lambda x, y: (200, 120 + 10 * x, 60 + 10 * y)))
    sj.write_json(project / "assets/scene_a/importmat.json", importmat_scene())
    subprocess.run([glimmora, "bundle", "encode", str(project / "assets/scene_a/importmat.json"),
                    str(project / "assets/scene_a/importmat.scene")], check=True)
    (out / "importmat.txt").write_text(IMPORTMAT)
    sj.write_json(out / "copyvtuber.json", copyvtuber_scene())
    subprocess.run([glimmora, "bundle", "encode", str(out / "copyvtuber.json"), str(out / "copyvtuber.scene")],
                   check=True)
    (out / "copyvtuber.txt").write_text(COPYVTUBER)


if __name__ == "__main__":
    main()
