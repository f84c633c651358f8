#!/usr/bin/env python3
"""Writes the subtitle template of the example video-editing page, examples/videopage/subtitle: a text
made in the effect editor as one scene bundle, with a nine-part background that grows with the text.

The scene holds one camera and one text. The camera has no render target of its own, so the page
makes it draw into its output: it sits at (0, 0, 1) looking down -z with an orthographic view
VIEW_WIDTH x VIEW_HEIGHT units. The text node carries the SDF text component (the default font,
the text TEXT until the host sets one); under it the background node carries BackgroundBehavior and
its nine parts ("center", "left", ... "rightBottom"), each a white quad of the built-in flat colour
material with a BGPartBehavior, drawn at 0.01 of their size (the parts are built in the text's
layout units, 100 to a unit of the scene). The background is at least MIN_SIZE layout units, framed
by borders BORDER wide and high, so it is (MIN_SIZE + 2 BORDER) layout units for every text that fits
in MIN_SIZE.

    python3 examples/videopage/make_subtitle_template.py scene /tmp/subtitle.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/subtitle.json examples/videopage/subtitle/subtitle.bundle
    python3 examples/videopage/make_subtitle_template.py package examples/videopage/subtitle
    python3 examples/videopage/make_subtitle_template.py page examples/videopage/subtitles.txt

The page adds a subtitle of it with AddSubtitle("<folder>/config.json", text). The page file
subtitles.txt (`glimmora render --video-page`) plays PAGE_FRAMES frames of the example video at
PAGE_SIZE (16 x 9, like the view: 40 pixels a unit) and 30 frames a second: one subtitle of the
template with the text PAGE_TEXT in PAGE_COLOUR, at PAGE_SCALE, its text centred on the screen point
PAGE_AT (0 to 1 from the bottom left), shown over the presentation times PAGE_RANGE (start, duration
in ms). Inside that time the host edits (PAGE_EDIT frames): it enters the edit state, removes the
subtitle and rolls the edits back, so the subtitle is gone in between and back after.
"""
import json
import pathlib
import sys

VIEW_WIDTH, VIEW_HEIGHT = 16.0, 9.0
TEXT = "Glimmora"
MIN_SIZE = (600, 120)
BORDER = (20, 10)
PARTS = ["center", "left", "right", "top", "bottom", "leftTop", "rightTop", "leftBottom", "rightBottom"]
PART_BEHAVIOR = "scrs:behavior/sdf_text_behavior/bg_part_behavior"
BACKGROUND_BEHAVIOR = "scrs:behavior/sdf_text_behavior/background_behavior"
PAGE_FRAMES = 40
PAGE_SIZE = (640, 360)
PAGE_TEXT = "HHHH"
PAGE_COLOUR = (1, 0, 0, 1)
PAGE_SCALE = 1.25
PAGE_AT = (0.4, 0.6)
PAGE_RANGE = (400, 500)  # frames 12 to 27
PAGE_EDIT = (18, 19, 21)  # enter the edit state, remove the subtitle, roll back


def static_id(n):
    return "5ab717e50000000000000000%08x" % n


def vector(kind, **parts):
    return dict({"__typename": kind}, **{k: float(v) for k, v in parts.items()})


def rect(w, h):
    return vector("vector2", x=w, y=h)


def table(**entries):
    return dict({"__typename": "table"}, **entries)


def transform(n, position, scale=(1, 1, 1)):
    x, y, z = position
    sx, sy, sz = scale
    return {"__typename": "TransformComponent", "__reference_uuid": static_id(n),
            "LocalPosition": vector("vector3", x=x, y=y, z=z),
            "LocalRotation": vector("Quaternion", x=0, y=0, z=0, w=1),
            "LocalScale": vector("vector3", x=sx, y=sy, z=sz), "Active": True}


def node(n, name, components, children=None):
    return {"__typename": "Node", "__reference_uuid": static_id(n), "Name": name, "Active": True, "Layer": "1",
            "Components": table(**components), "ChildNodes": table(**(children or {})), "Version": 2.0}


def camera(n):
    return {"__typename": "CameraComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "SequenceCulling": False, "LayerMask": "18446744073709551615",
            "ClearColor": vector("Color", r=0, g=0, b=0, a=0), "ClearFlag": 0.0, "ProjectionType": 2.0,
            "Fov": 60.0, "Aspect": 0.0, "OrthographicWidth": VIEW_WIDTH, "OrthographicHeight": VIEW_HEIGHT,
            "Near": 0.1, "Far": 100.0, "Activated": True, "PosteffctList": table(), "Active": True}


def text_component(n):
    return {"__typename": "SDFTextComponent", "__reference_uuid": static_id(n), "Text": TEXT, "Italic": False,
            "Bold": False, "WordSpace": 0.0, "LineSpace": 0.0, "FontPath": "", "FixedRect": rect(0, 0),
            "GradientTop": vector("vector4", x=1, y=1, z=1, w=1),
            "GradientBottom": vector("vector4", x=1, y=1, z=1, w=1), "Active": True}


def white_render(n):
    material = "comm:documents/material/flatcolor.material"
    return {"__typename": "RenderComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "RenderOrder": 0.0, "RenderMode": 0.0, "RenderProperty": 1.0, "ResourceType": 0.0,
            "MaterialEntities": table(**{"#1": {
                "__typename": "MaterialEntity", "Path": material, "Version": 2.0,
                "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": material}})}}),
            "Active": True}


def script(n, path, instance):
    return {"__typename": "ScriptComponent", "__reference_uuid": static_id(n),
            "Instances": table(**{path: instance}), "Active": True}


def background_members():
    w, h = BORDER
    return {"__typename": "BackgroundBehavior", "minSize": rect(*MIN_SIZE), "leftRect": rect(w, 0),
            "rightRect": rect(w, 0), "topRect": rect(0, h), "bottomRect": rect(0, h), "leftTopRect": rect(w, h),
            "rightTopRect": rect(w, h), "leftBottomRect": rect(w, h), "rightBottomRect": rect(w, h)}


def scene(out):
    n = 10
    parts = {}
    for name in PARTS:
        parts[name] = node(n, name, {"#100": transform(n + 1, (0, 0, 0), (0.01, 0.01, 1)),
                                     "#101": white_render(n + 2),
                                     "#110": script(n + 3, PART_BEHAVIOR, {"__typename": "BGPartBehavior"})})
        n += 4
    background = node(n, "background", {"#100": transform(n + 1, (0, 0, 0)),
                                         "#110": script(n + 2, BACKGROUND_BEHAVIOR, background_members())}, parts)
    text = node(n + 3, "subtitle text", {"#100": transform(n + 4, (0, 0, 0)), "#130": text_component(n + 5)},
                {"background": background})
    root = node(2, "Root", {}, {
        "subtitle camera": node(3, "subtitle camera", {"#100": transform(4, (0, 0, 1)), "#102": camera(5)}),
        "subtitle text": text})
    document = [{"version": 2, "typename": "Scene",
                 "attributes": {"__typename": "Scene", "__reference_uuid": static_id(1), "Name": "subtitle",
                                "RootNode": root, "Sequence": 0.0}}]
    with open(out, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def package(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "config.json").write_text(json.dumps({"scene": "ress:subtitle.bundle"}, indent=2) + "\n")


def page(out):
    enter, remove, roll_back = PAGE_EDIT
    lines = ["# The example video page's subtitle (examples/videopage/make_subtitle_template.py): '%s' at"
             % PAGE_TEXT,
             "# (%g, %g) over the times %d to %d ms; removed at frame %d inside an edit that frame %d rolls back."
             % (PAGE_AT + (PAGE_RANGE[0], sum(PAGE_RANGE), remove, roll_back)),
             "video video",
             "size %dx%d" % PAGE_SIZE,
             "frames %d" % PAGE_FRAMES,
             "0: AddSubtitle('$DIR/subtitle/config.json', '%s')" % PAGE_TEXT,
             "0: UpdateFontColor(1, [%g, %g, %g, %g], false)" % PAGE_COLOUR,
             "0: SetSubtitleFontScale(1, %g, true)" % PAGE_SCALE,
             "0: SetSubtitleFontPosition(1, [%g, %g])" % PAGE_AT,
             "0: UpdateSubtitleTimeRange(1, %d, %d)" % PAGE_RANGE,
             "0: GetSubtitleInfo(1)",
             "%d: EnterEditState()" % enter,
             "%d: RemoveSubtitle(1)" % remove,
             "%d: ExitEditState(false)" % roll_back]
    pathlib.Path(out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    commands = {"scene": scene, "package": package, "page": page}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
