// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The easings of the photo-to-video template's text lines, QuillMereEase(progress, kind), the progress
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
