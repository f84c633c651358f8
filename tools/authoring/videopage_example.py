#!/usr/bin/env python3
"""Writes the example video page examples/videopage: a decoded video, a mix effect, a sparkle brush and
a page file that plays them through `glimmora render --video-page` (docs/formats.md, "Video page
files").

- video/: VIDEO_FRAMES frames of VIDEO_W x VIDEO_H, a vertical gradient (row y of h, from the top:
  red 30, green 60 + 150 y / (h - 1), blue 170) with a white bar BAR_H rows high along the bottom that
  grows frame by frame, as a progress bar would.
- tint/: a mix effect made in the effect editor: one camera at (0, 0, 1) looking down -z with an
  orthographic view two units wide and high, clearing nothing, and one quad over the top half of the
  view (y from 0 to 1) drawn with the built-in flat colour material in TINT at alpha TINT_ALPHA:
  colour = video (1 - a) + TINT a.
- sparkle/: a touch-magic brush: the same camera (the picking camera of its touches) and one node
  with a particle component whose particles are emitted by distance (BRUSH_RATE per unit of the view,
  none per second), live BRUSH_LIFE seconds, stand still, are BRUSH_SIZE units wide and high and of
  colour BRUSH_COLOUR.
- page.txt: PAGE_FRAMES frames of 360 x 640: the tint over the video frames TINT_RANGE, then one
  stroke of the brush from STROKE_FROM to STROKE_TO (output pixels) over the frames STROKE_FRAMES;
  once its particles have died, the video goes back into the stroke (SEEK) and the stroke plays again.
  At frame ENHANCE_FRAME the smart enhancement is switched on at level ENHANCE_LEVEL with a reveal of
  ENHANCE_SHIFT_MS; the audio stretch is made and given audio/stretch.wav (AUDIO_SECONDS of a tone) at
  AUDIO_SPEED at frame 0, started at frame 1 and stopped at AUDIO_STOP.

    python3 tools/authoring/videopage_example.py video examples/videopage/video
    python3 tools/authoring/videopage_example.py gltf /tmp/tint.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/tint.gltf examples/videopage/tint/half
    python3 tools/authoring/videopage_example.py tint /tmp/tint.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/tint.json examples/videopage/tint/tint.bundle
    python3 tools/authoring/videopage_example.py sparkle /tmp/sparkle.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/sparkle.json examples/videopage/sparkle/sparkle.bundle
    python3 tools/authoring/videopage_example.py package examples/videopage
"""
import base64
import json
import os
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from scene_json import table, vector  # noqa: E402
from scenesticker_package import SCENE  # noqa: E402

camera, node, static_id, transform = SCENE.camera, SCENE.node, SCENE.static_id, SCENE.transform

VIDEO_W, VIDEO_H, VIDEO_FRAMES, BAR_H = 180, 320, 30, 12
PAGE_FRAMES = 50
OUT_W, OUT_H = 360, 640
TINT = (240, 60, 170)
TINT_ALPHA = 0.5
TINT_RANGE = (4, 9)
BRUSH_RATE, BRUSH_LIFE, BRUSH_SIZE = 80.0, 0.5, 0.05
BRUSH_COLOUR = (255, 215, 80)
STROKE_FROM, STROKE_TO = (90, 200), (270, 440)
STROKE_FRAMES = (12, 22)
SEEK = (38, 12)  # at output frame 38 the video goes back to its frame 12: the stroke plays again
ENHANCE_FRAME, ENHANCE_LEVEL, ENHANCE_SHIFT_MS = 30, 2, 300
AUDIO_SPEED, AUDIO_STOP, AUDIO_SECONDS, AUDIO_RATE, AUDIO_TONE = 1.5, 45, 1, 8000, 440


def video_colour(y, h):
    return (30, round(60 + 150 * y / (h - 1)), 170)


def png(w, h, rows):
    """An 8-bit RGB PNG of the rows (bytes, top row first)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def video(folder):
    os.makedirs(folder, exist_ok=True)
    for f in range(VIDEO_FRAMES):
        bar = round(VIDEO_W * (f + 1) / VIDEO_FRAMES)
        rows = []
        for y in range(VIDEO_H):
            row = []
            for x in range(VIDEO_W):
                row += (255, 255, 255) if y >= VIDEO_H - BAR_H and x < bar else video_colour(y, VIDEO_H)
            rows.append(row)
        with open(os.path.join(folder, "frame%02d.png" % f), "wb") as out:
            out.write(png(VIDEO_W, VIDEO_H, rows))


def gltf(out):
    """The top half of the view with the tint as its vertex colour."""
    positions = [(-1, 1, 0), (-1, 0, 0), (1, 0, 0), (1, 1, 0)]
    colour = tuple(c / 255.0 for c in TINT) + (TINT_ALPHA,)
    indices = [0, 1, 2, 0, 2, 3]
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<4f", *colour) for _ in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    views, offset = [], 0
    for size in (12 * 4, 16 * 4, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "half"}],
        "meshes": [{"name": "half", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [-1, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def overlay_camera(n):
    """The items' camera: it clears nothing, so the item draws over the video."""
    c = camera(n)
    c["ClearFlag"] = 0.0
    return c


def document(name, children):
    root = node(2, "Root", {})
    root["ChildNodes"] = table(**children)
    return [{"version": 2, "typename": "Scene",
             "attributes": {"__typename": "Scene", "__reference_uuid": static_id(1), "Name": name,
                            "RootNode": root, "Sequence": 0.0}}]


def write(out, doc):
    with open(out, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def tint(out):
    material = "comm:documents/material/flatcolor.material"
    render = {"__typename": "RenderComponent", "__reference_uuid": static_id(8), "Sequence": 0.0,
              "RenderOrder": 1.0, "RenderMode": 0.0, "RenderProperty": 5.0, "ResourceType": 0.0,
              "MaterialEntities": table(**{"#1": {
                  "__typename": "MaterialEntity", "Path": material, "Version": 2.0,
                  "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": material}})}}),
              "MeshPath": "ress:half/half.mesh", "Active": True}
    write(out, document("tint", {
        "camera": node(3, "camera", {"#100": transform(4, (0, 0, 1)), "#102": overlay_camera(5)}),
        "half": node(6, "half", {"#100": transform(7, (0, 0, 0)), "#101": render})}))


def distribution(n, value):
    return {"__typename": "ParticleDistribution", "__reference_uuid": static_id(n), "Type": 0.0,
            "ConstMinValue": float(value)}


def sparkle(out):
    r, g, b = (c / 255.0 for c in BRUSH_COLOUR)
    colour = {"__typename": "ColorDistribution", "__reference_uuid": static_id(20), "Type": 0.0,
              "ConstMinValue": {"__typename": "ParticleColor", "__reference_uuid": static_id(21),
                                "r": r, "g": g, "b": b, "a": 1.0}}
    emitter = {"__typename": "ParticleEmitter", "__reference_uuid": static_id(10),
               "StartSize": distribution(11, BRUSH_SIZE), "StartColor": colour,
               "StartLifetime": distribution(12, BRUSH_LIFE), "StartSpeed": distribution(13, 0),
               "EmissionRateOverTime": distribution(14, 0), "EmissionRateOverDistance": distribution(15, BRUSH_RATE)}
    particles = {"__typename": "ParticleComponent", "__reference_uuid": static_id(9), "AutoPlay": False,
                 "Path": "", "PaticleVersion": 2.0, "Emitter": emitter, "Active": True}
    write(out, document("sparkle", {
        "camera": node(3, "camera", {"#100": transform(4, (0, 0, 1)), "#102": overlay_camera(5)}),
        "brush": node(6, "brush", {"#100": transform(7, (0, 0, 0)), "#108": particles})}))


def page():
    first, last = STROKE_FRAMES
    lines = ["# The example video page (tools/authoring/videopage_example.py): a tint over frames %d to %d, then"
             % TINT_RANGE,
             "# one sparkle stroke from frame %d to frame %d; at frame %d the video goes back to its frame %d."
             % (STROKE_FRAMES + SEEK),
             "# The smart enhancement switched on at frame %d (level %d, revealed over %d ms); an audio stretch"
             % (ENHANCE_FRAME, ENHANCE_LEVEL, ENHANCE_SHIFT_MS),
             "# played from frame 1 to frame %d. Run with --platform android: the host's frames drive the items."
             % AUDIO_STOP,
             "video video",
             "size %dx%d" % (OUT_W, OUT_H),
             "frames %d" % PAGE_FRAMES,
             "0: SetMixeffect('$DIR/tint/config.json')",
             "0: SetCurMixeffectRange(%d, %d)" % TINT_RANGE,
             "0: CreartAudioStretch()",
             "0: AudioStretchSetParam('$DIR/audio/stretch.wav', %g)" % AUDIO_SPEED,
             "1: AudioStretchStart()",
             "%d: SetTouchMagic('$DIR/sparkle/config.json')" % (first - 2),
             "%d: StartApplyTouchMagic(%d, %d)" % (first - 1, first, last - first)]
    for f in range(first, last + 1):
        t = (f - first) / (last - first)
        x = STROKE_FROM[0] + t * (STROKE_TO[0] - STROKE_FROM[0])
        y = STROKE_FROM[1] + t * (STROKE_TO[1] - STROKE_FROM[1])
        kind = "press" if f == first else "release" if f == last else "move"
        lines.append("%d: touch %s %g %g" % (f, kind, x, y))
    lines.append("%d: StopApplyTouchMagic(%d)" % (last, last))
    lines.append("%d: EnableSmartEnhance(true, %d, %d)" % (ENHANCE_FRAME, ENHANCE_LEVEL, ENHANCE_SHIFT_MS))
    lines.append("%d: seek %d" % SEEK)
    lines.append("%d: AudioStretchStop()" % AUDIO_STOP)
    return "\n".join(lines) + "\n"


def tone(path):
    """A mono 16-bit WAV of AUDIO_SECONDS of a sine at AUDIO_TONE Hz."""
    import math
    import wave
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(AUDIO_RATE)
        samples = (round(8000 * math.sin(2 * math.pi * AUDIO_TONE * i / AUDIO_RATE))
                   for i in range(AUDIO_SECONDS * AUDIO_RATE))
        out.writeframes(b"".join(struct.pack("<h", v) for v in samples))


def package(folder):
    folder = pathlib.Path(folder)
    tone(folder / "audio" / "stretch.wav")
    (folder / "tint" / "config.json").write_text(json.dumps({"scene": "ress:tint.bundle"}, indent=2) + "\n")
    (folder / "sparkle" / "config.json").write_text(json.dumps({"scene": "ress:sparkle.bundle"}, indent=2) + "\n")
    (folder / "page.txt").write_text(page())


if __name__ == "__main__":
    commands = {"video": video, "gltf": gltf, "tint": tint, "sparkle": sparkle, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
