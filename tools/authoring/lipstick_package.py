#!/usr/bin/env python3
"""Writes the example lipstick scene examples/lipstick: an editor makeup of the computed lip
highlight and the three lipstick layers, loaded with the host entry SetMakeupForType(3, path).

The scene (lipstick.bundle) holds:
- the highlight quad (voderiza_highlight_quad_newmt) on a full-view quad whose material draws the
  mask as it is; the computed-highlight layer's camera draws it into the highlight target
  assets/VodEriza/FBOs/highlight.fbo (360 x 640), which the layer reads as _HighTex. The members make
  the highlight show on the recording's small mouth: HIGHLIGHT_PERCENT of the lip pixels, no
  shrinking, corner cuts or floor, no blur;
- the shading layer (Voderiza_ShadingLayer, ShaderStyle Lut, BlendFirst Origin, Opacity
  SHADING_ALPHA): inside the lips (the template's outer lip line less the inner one, landmarks 84-95
  and 96-103, which the mouth mesh carries as its edges) the camera picture's colour is replaced by
  the lip table's entry for its luminance l (LIP_TABLE: linear between its entries at l = 0, 1/4, ...,
  1), blended at Opacity: colour = picture (1 - a) + table(l) a;
- the designed highlight (Voderiza_SelfHLLayer, SoftLight, Opacity 1): a soft spot on the lower lip's
  middle, lightening like a screen of half its strength;
- the computed highlight (Voderiza_ComputeHLLayer, Opacity 1): the highlight target's red h over the
  lips, lightening as a screen: colour = c + h (1 - c).

shading.bundle holds the shading layer alone and designed.bundle the shading layer and the designed
highlight, for comparing (shading.json, designed.json).

    python3 tools/authoring/lipstick_package.py scenes /tmp/lipstick
    for s in lipstick shading designed; do
      build/dev/tools/glimmora/glimmora bundle encode /tmp/lipstick_$s.json examples/lipstick/$s.bundle
    done
    python3 tools/authoring/lipstick_package.py package examples/lipstick

The renders start from the common quad mesh comm:documents/make_up/eyemask/eyemask.mesh: the layers
replace it with the mouth mesh, and the quad's positions span the view.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import face_template  # noqa: E402
import scene_json  # noqa: E402

QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
HIGHLIGHT_QUAD = "comm:script/behavior/cosmetic_voderiza/voderiza_highlight_quad_newmt.lua"
SHADING = "comm:script/behavior/voderiza_layer/voderiza_shadinglayer.lua"
SELF_HL = "comm:script/behavior/voderiza_layer/voderiza_selfhllayer.lua"
COMPUTE_HL = "comm:script/behavior/voderiza_layer/voderiza_computehllayer.lua"

SHADING_ALPHA = 0.8
HIGHLIGHT_PERCENT = 0.6
# The lip table: lip colours from dark to light at luminance 0, 1/4, 1/2, 3/4 and 1.
LIP_TABLE = [(60, 5, 20), (140, 20, 50), (200, 40, 75), (235, 90, 120), (255, 170, 190)]
MASK_COLOUR = (210, 40, 80)
HL_COLOUR = (255, 240, 240)
CANVAS = face_template.CAVAS_SIZE
OFFSET = face_template.FACE_TEX_POINTS_OFFSET


def canvas_point(n):
    x, y = face_template.FACE_TEX_POINTS[n]
    return (x + OFFSET[0], y + OFFSET[1])


def glsl_points(name, indices):
    pts = ", ".join("vec2(%.2f, %.2f)" % canvas_point(n) for n in indices)
    return "const vec2 %s[%d] = vec2[%d](%s);" % (name, len(indices), len(indices), pts)


def glsl_colours(name, colours):
    items = ", ".join("vec3(%.6f, %.6f, %.6f)" % tuple(c / 255.0 for c in colour) for colour in colours)
    return "const vec3 %s[%d] = vec3[%d](%s);" % (name, len(colours), len(colours), items)


def spot():
    # The designed highlight: an ellipse over the lower lip's middle, between landmarks 93 and 102.
    (x1, y1), (x2, y2) = canvas_point(93), canvas_point(102)
    return (x1 + x2) / 2, (y1 + y2) / 2


SHADER = """// The lipstick materials of the example (tools/authoring/lipstick_package.py). The layers' meshes
// carry clip-space positions and, as texture coordinate 0, template points in canvas pixels.
#VERTEX
void LipstickPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  // The place in the view (0..1 from the bottom left) rides in the colour.
  VARYING_COLOR0 = vec4(gl_Position.xy * 0.5 + 0.5, 0.0, 1.0);
}

// The highlight quad: the mask over the whole view, its first row at the top.
void MaskQuadPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = vec2(ATTRIBUTE_POSITION.x * 0.5 + 0.5, 0.5 - ATTRIBUTE_POSITION.y * 0.5);
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _HighTex;
uniform float _Alpha;
uniform float _ShaderStyle;
uniform float _BlendFirst;
uniform float _BlendSecond;

%(outer)s
%(inner)s
%(table)s
const vec3 MASK_COLOUR = %(mask)s;
const vec3 HL_COLOUR = %(hl)s;
const vec2 SPOT = vec2(%(spot_x).2f, %(spot_y).2f);
const vec2 SPOT_RADII = vec2(14.0, 5.0);

bool InsideOuter(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 11; i < 12; j = i++) {
    vec2 a = OUTER[i], b = OUTER[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool InsideInner(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 7; i < 8; j = i++) {
    vec2 a = INNER[i], b = INNER[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// 1 on the lips (template canvas pixels), 0 on the skin around them and in the open mouth.
float LipCoverage(vec2 p) {
  return InsideOuter(p) && !InsideInner(p) ? 1.0 : 0.0;
}

vec3 LipTable(float l) {
  float f = clamp(l, 0.0, 1.0) * 4.0;
  int i = min(int(floor(f)), 3);
  return mix(LIP_TABLE[i], LIP_TABLE[i + 1], f - float(i));
}

// The camera picture under the fragment: the frame's first row is at the top of the view.
vec3 CameraColour() {
  return texture(_MainTex, vec2(VARYING_COLOR0.x, 1.0 - VARYING_COLOR0.y)).rgb;
}

vec3 ColorBurn(vec3 base, vec3 blend) {
  return clamp(1.0 - (1.0 - base) / max(blend, vec3(1.0 / 255.0)), 0.0, 1.0);
}

// The colouring layer, premultiplied: the lip colour from the table (1) or the mask colour (2),
// combined with the camera picture not at all (1), by multiply (2) or colour burn (3), at _Alpha.
void ShadingLayer() {
  vec3 base = CameraColour();
  vec3 colour = _ShaderStyle < 1.5 ? LipTable(dot(base, vec3(0.299, 0.587, 0.114))) : MASK_COLOUR;
  vec3 mixed = _BlendFirst < 1.5 ? colour : _BlendFirst < 2.5 ? base * colour : ColorBurn(base, colour);
  float a = clamp(_Alpha, 0.0, 1.0) * LipCoverage(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mixed * a, a);
}

// The designed highlight: soft light (1) lightens like a screen of half the spot's strength, not
// blended (2) lays the highlight colour over at the spot's strength.
void SelfHighlightLayer() {
  vec2 d = (VARYING_TEXCOORD0 - SPOT) / SPOT_RADII;
  float h = clamp(1.0 - dot(d, d), 0.0, 1.0) * LipCoverage(VARYING_TEXCOORD0) * clamp(_Alpha, 0.0, 1.0);
  FRAGMENT_COLOR = _BlendSecond < 1.5 ? vec4(vec3(0.5 * h), 0.5 * h) : vec4(HL_COLOUR * h, h);
}

// The computed highlight: the highlight target's red over the lips, as a screen.
void ComputedHighlightLayer() {
  float h = texture(_HighTex, VARYING_COLOR0.xy).r * LipCoverage(VARYING_TEXCOORD0) * clamp(_Alpha, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(h), h);
}

void MaskAsItIs() {
  FRAGMENT_COLOR = vec4(texture(_MainTex, VARYING_TEXCOORD0).rgb, 1.0);
}
"""

MATERIAL = """// %(what)s of the example lipstick scene.
#include "ress:lipstick.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE %(name)s
RENDER_QUEUE = TRANSPARENT
ALPAH_MODE = %(blend)s
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
VERTEX_SHADER = { "%(vertex)s" }
FRAGMENT_SHADER = { "%(fragment)s", "OutputColor" }
PARAMETERS = { %(parameters)s }
#END_DEFINE
"""

PREMULTIPLIED = "{ ALPAH_BLEND, ONE, ONE_MINUS_SRC_ALPHA }"
MATERIALS = {
    "shading.material": dict(what="The colouring layer", name="LipstickShading", blend=PREMULTIPLIED,
                             vertex="LipstickPosition", fragment="ShadingLayer",
                             parameters="_Alpha = 1, _ShaderStyle = 1, _BlendFirst = 1"),
    "selfhl.material": dict(what="The designed highlight", name="LipstickSelfHighlight", blend=PREMULTIPLIED,
                            vertex="LipstickPosition", fragment="SelfHighlightLayer",
                            parameters="_Alpha = 1, _BlendSecond = 1"),
    "computehl.material": dict(what="The computed highlight", name="LipstickComputedHighlight",
                               blend=PREMULTIPLIED, vertex="LipstickPosition", fragment="ComputedHighlightLayer",
                               parameters="_Alpha = 1"),
    "highlight_quad.material": dict(what="The highlight mask quad", name="LipstickHighlightQuad",
                                    blend="{ ALPAH_OFF }", vertex="MaskQuadPosition", fragment="MaskAsItIs",
                                    parameters="_Alpha = 1"),
}


def behaviour(scene, n, path, class_name, members):
    instance = dict({"__typename": class_name}, **members)
    return {"__typename": "ScriptComponent", "__reference_uuid": scene.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def layer_node(scene, n, name, material, order, path, class_name, members):
    render = scene.mesh_render(n + 2, QUAD_MESH, material)
    render["RenderOrder"] = float(order)
    components = {"#100": scene.transform(n + 1, (0, 0, 0)), "#101": render,
                  "#102": behaviour(scene, n + 3, path, class_name, members)}
    return scene.node(n, name, components)


def highlight_quad(scene):
    return layer_node(scene, 10, "highlight", "ress:highlight_quad.material", 0, HIGHLIGHT_QUAD,
                      "voderiza_highlight_quad_newmt",
                      {"HightLightPercent": HIGHLIGHT_PERCENT, "Threashold": scene_json.v3(0, 1, 0),
                       "reducepara": scene_json.vector("vector4", x=0, y=0, z=0, w=0), "blurscale": 0.0})


def shading(scene):
    return layer_node(scene, 20, "shading", "ress:shading.material", 1, SHADING, "Voderiza_ShadingLayer",
                      {"Opacity": SHADING_ALPHA, "ShaderStyle": 1.0, "BlendFirst": 1.0})


def self_highlight(scene):
    return layer_node(scene, 30, "selfhl", "ress:selfhl.material", 2, SELF_HL, "Voderiza_SelfHLLayer",
                      {"Opacity": 1.0, "BlendSecond": 1.0})


def computed_highlight(scene):
    return layer_node(scene, 40, "computehl", "ress:computehl.material", 3, COMPUTE_HL,
                      "Voderiza_ComputeHLLayer", {"Opacity": 1.0})


VARIANTS = {
    "lipstick": [highlight_quad, shading, self_highlight, computed_highlight],
    "shading": [shading],
    "designed": [shading, self_highlight],
}


def scenes(prefix):
    for name, parts in VARIANTS.items():
        scene = scene_json.Scene("lipstick-" + name + "-%04d")
        root = scene.node(2, "Root", {})
        children = {}
        for part in parts:
            node = part(scene)
            children[node["Name"]] = node
        root["ChildNodes"] = scene_json.table(**children)
        scene.write("%s_%s.json" % (prefix, name), "lipstick_" + name, root)


def colour(c):
    return "vec3(%.6f, %.6f, %.6f)" % tuple(v / 255.0 for v in c)


def package(folder):
    folder = pathlib.Path(folder)
    for name in VARIANTS:
        config = "config.json" if name == "lipstick" else name + ".json"
        (folder / config).write_text(json.dumps({"scene": "ress:%s.bundle" % name}, indent=2) + "\n")
    sx, sy = spot()
    (folder / "lipstick.shader").write_text(SHADER % {
        "outer": glsl_points("OUTER", range(84, 96)), "inner": glsl_points("INNER", range(96, 104)),
        "table": glsl_colours("LIP_TABLE", LIP_TABLE), "mask": colour(MASK_COLOUR), "hl": colour(HL_COLOUR),
        "spot_x": sx, "spot_y": sy})
    for file_name, fields in MATERIALS.items():
        (folder / file_name).write_text(MATERIAL % fields)
    fbo = folder / "assets" / "VodEriza" / "FBOs"
    fbo.mkdir(parents=True, exist_ok=True)
    (fbo / "highlight.fbo").write_text(json.dumps({"size": [360, 640], "color": ["PF_R8G8B8A8"]}) + "\n")


if __name__ == "__main__":
    commands = {"scenes": scenes, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
