#!/usr/bin/env python3
"""Writes the tween shader files of the photo-to-video template's text lines into
resources/docs/quillmere/material/shaders/ (docs/formats.md "Photo template lines"):

    easing.shader            QuillMereEase, the shared uniforms and the values the parts hand on
    <name>easing.shader      per tween name its easing parts (Name + easing [+ stage]) and its
                             direction parts (Name + direction word + stage), in the stage of its list
    tween.shader             TweenVertex, TweenVertexOutput, TweenFragment, TweenFragmentOutput,
                             InProgress and OutProgress

    python3 tools/authoring/tween_shaders.py resources/docs/quillmere/material/shaders
"""
import pathlib
import sys

# Easing names and their kind in QuillMereEase; "Linear" holds neither "In" nor "Out", so its parts
# carry the stage ("AlphaLinearIn", "AlphaLinearOut").
EASINGS = ["Linear", "QuadIn", "QuadOut", "QuadInOut", "CubicIn", "CubicOut", "CubicInOut", "SineIn", "SineOut",
           "SineInOut"]
STAGES = ["In", "Out"]

# name, file, stage section, value type, easing slot, direction words (falling, rising), body of a
# direction part (v: the tween's value at this progress).
TWEENS = [
    ("Position", "positioneasing", "VERTEX", "vec2", "POSITION_EASING_VALUE", ("", ""),
     "  POSITION_PRE.xy += v;"),
    ("Scale", "scaleeasing", "VERTEX", "float", "SCALE_EASING_VALUE", ("B2S", "S2B"),
     "  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * v;"),
    ("Rotate", "rotateeasing", "VERTEX", "float", "ROTATE_EASING_VALUE", ("", ""),
     "  float a = radians(v);\n  vec2 d = POSITION_PRE.xy - RECT_CENTER.xy;\n"
     "  POSITION_PRE.xy = RECT_CENTER.xy + vec2(d.x * cos(a) - d.y * sin(a), d.x * sin(a) + d.y * cos(a));"),
    ("Alpha", "alphaeasing", "FRAGMENT", "float", "ALPHA_EASING_VALUE", ("", ""),
     "  ALPHA_VALUE_PRE *= v;"),
    ("Slice", "sliceeasing", "FRAGMENT", "float", "SLICE_EASING_VALUE", ("RTL", "LTR"),
     {"LTR": "  ALPHA_VALUE_PRE *= step(VARYING_TEXCOORD0.x, v);",
      "RTL": "  ALPHA_VALUE_PRE *= step(1.0 - v, VARYING_TEXCOORD0.x);"}),
    ("CutHorizontal", "cuthorizontaleasing", "FRAGMENT", "float", "CUT_HORIZONTAL_EASING_VALUE", ("RTL", "LTR"),
     "  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.x - 0.5), v * 0.5);"),
    ("CutVertical", "cutverticaleasing", "FRAGMENT", "float", "CUT_VERTICAL_EASING_VALUE", ("T2B", "B2T"),
     "  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.y - 0.5), v * 0.5);"),
    ("KTV", "ktveasing", "FRAGMENT", "float", "KTV_EASING_VALUE", ("RTL", "LTR"),
     {"LTR": "  float inside = step(VARYING_TEXCOORD0.x, v);\n"
             "  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);",
      "RTL": "  float inside = step(1.0 - v, VARYING_TEXCOORD0.x);\n"
             "  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);"}),
]

HEAD = "// Written by tools/authoring/tween_shaders.py; edit that script, not this file.\n"

EASING = HEAD + """// The easings of the photo-to-video template's text lines, QuillMereEase(progress, kind), the progress
// clamped to [0, 1]: 0 Linear, 1 QuadIn, 2 QuadOut, 3 QuadInOut, 4 CubicIn, 5 CubicOut, 6 CubicInOut,
// 7 SineIn, 8 SineOut, 9 SineInOut. Then the uniforms every line part reads and the values the parts
// hand on to one another (the internal slots of the line renders).
#COMMON
float QuillMereEase(float t, int kind) {
  float p = clamp(t, 0.0, 1.0);
  if (kind == 1) return p * p;
  if (kind == 2) return p * (2.0 - p);
  if (kind == 3) return p < 0.5 ? 2.0 * p * p : -1.0 + (4.0 - 2.0 * p) * p;
  if (kind == 4) return p * p * p;
  if (kind == 5) return 1.0 - pow(1.0 - p, 3.0);
  if (kind == 6) return p < 0.5 ? 4.0 * p * p * p : 1.0 - pow(-2.0 * p + 2.0, 3.0) / 2.0;
  if (kind == 7) return 1.0 - cos(p * 1.5707963267948966);
  if (kind == 8) return sin(p * 1.5707963267948966);
  if (kind == 9) return -(cos(3.141592653589793 * p) - 1.0) / 2.0;
  return p;
}

uniform float EASING_PROGRESS_PRE;
uniform float EASING_PROGRESS_POST;
uniform vec4 RECT_CENTER;
uniform float RECT_SCALE;
uniform vec4 OUTLINE_OFFSET;
uniform vec4 OUTLINE_COLOR;
uniform float USE_ORIGIN_COLOR;
uniform float USE_INSERT_COLOR;
uniform vec4 IN_COVER_COLOR;
uniform vec4 OUT_COVER_COLOR;
uniform vec4 IN_COVER_OUTLINE_COLOR;
uniform vec4 OUT_COVER_OUTLINE_COLOR;

float EASING_PROGRESS;
float EASING_VALUE;
float ALPHA_EASING_VALUE;
float SLICE_EASING_VALUE;
float SCALE_EASING_VALUE;
float POSITION_EASING_VALUE;
float CUT_VERTICAL_EASING_VALUE;
float CUT_HORIZONTAL_EASING_VALUE;
float KTV_EASING_VALUE;
float ROTATE_EASING_VALUE;
float ALPHA_VALUE_PRE;
vec4 ORIGIN_SCREEN_POSITION;
vec4 POSITION_PRE;
vec4 INSERT_COLOR;
"""

TWEEN = HEAD + """// The frame of every text line's programs: TweenVertex starts the quad's position (on the outline
// pass, RECT_SCALE above 0, grown by RECT_SCALE about RECT_CENTER and moved by OUTLINE_OFFSET times
// RECT_SCALE), InProgress and OutProgress hand the in and out progress to the parts that follow them,
// TweenVertexOutput writes the position. TweenFragment reads the line's picture; TweenFragmentOutput
// takes the vertex colour (USE_ORIGIN_COLOR 1: the picture times the line's colour), lays the cover
// colour of an effect in progress over it (USE_INSERT_COLOR 1), draws the outline pass in OUTLINE_COLOR,
// and writes the colour with the picture's alpha times what the alpha parts left.
#COMMON
void InProgress() {
  EASING_PROGRESS = EASING_PROGRESS_PRE;
}

void OutProgress() {
  EASING_PROGRESS = EASING_PROGRESS_POST;
}

#VERTEX
void TweenVertex() {
  ORIGIN_SCREEN_POSITION = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  POSITION_PRE = ORIGIN_SCREEN_POSITION;
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * (1.0 + RECT_SCALE) +
                    OUTLINE_OFFSET.xy * RECT_SCALE;
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

void TweenVertexOutput() {
  gl_Position = POSITION_PRE;
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void TweenFragment() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  ALPHA_VALUE_PRE = 1.0;
  INSERT_COLOR = vec4(0.0);
}

void TweenFragmentOutput() {
  vec4 picture = FRAGMENT_COLOR;
  vec3 rgb = USE_ORIGIN_COLOR > 0.5 ? picture.rgb * VARYING_COLOR0.rgb : picture.rgb;
  bool outline = RECT_SCALE > 0.0;
  if (USE_INSERT_COLOR > 0.5) {
    if (EASING_PROGRESS_PRE > 0.0 && EASING_PROGRESS_PRE < 1.0)
      INSERT_COLOR = outline ? IN_COVER_OUTLINE_COLOR : IN_COVER_COLOR;
    if (EASING_PROGRESS_POST > 0.0 && EASING_PROGRESS_POST < 1.0)
      INSERT_COLOR = outline ? OUT_COVER_OUTLINE_COLOR : OUT_COVER_COLOR;
  }
  float alpha = picture.a * ALPHA_VALUE_PRE;
  if (outline) {
    rgb = OUTLINE_COLOR.rgb;
    alpha *= OUTLINE_COLOR.a;
  }
  rgb = mix(rgb, INSERT_COLOR.rgb, INSERT_COLOR.a);
  FRAGMENT_COLOR = vec4(rgb, alpha);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
"""


def tween_file(name, section, kind, slot, words, body):
    out = [HEAD, "// The \"%s\" tween of the text lines: its easing parts and its direction parts.\n" % name,
           "#%s\n" % section]
    for stage in STAGES:
        out.append("uniform %s %s%sStartV;\nuniform %s %s%sEndV;\n" % (kind, name, stage, kind, name, stage))
    for index, easing in enumerate(EASINGS):
        parts = [name + easing + stage for stage in STAGES] if easing == "Linear" else [name + easing]
        for part in parts:
            out.append("\nvoid %s() {\n  %s = QuillMereEase(EASING_PROGRESS, %d);\n  EASING_VALUE = %s;\n}\n" %
                       (part, slot, index, slot))
    for stage in STAGES:
        for word in sorted(set(words)):
            text = body[word] if isinstance(body, dict) else body
            out.append("\nvoid %s%s%s() {\n  %s v = mix(%s%sStartV, %s%sEndV, %s);\n%s\n}\n" %
                       (name, word, stage, kind, name, stage, name, stage, slot, text))
    return "".join(out)


def files():
    out = {"easing.shader": EASING, "tween.shader": TWEEN}
    for name, file, section, kind, slot, words, body in TWEENS:
        out[file + ".shader"] = tween_file(name, section, kind, slot, words, body)
    return out


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: tween_shaders.py SHADER_FOLDER")
    folder = pathlib.Path(sys.argv[1])
    for name, text in files().items():
        (folder / name).write_text(text)
