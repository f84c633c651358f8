// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "Rotate" tween of the text lines: its easing parts and its direction parts.
#VERTEX
uniform float RotateInStartV;
uniform float RotateInEndV;
uniform float RotateOutStartV;
uniform float RotateOutEndV;

void RotateLinearIn() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateLinearOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateQuadIn() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateQuadOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateQuadInOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateCubicIn() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateCubicOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateCubicInOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateSineIn() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateSineOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateSineInOut() {
  ROTATE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = ROTATE_EASING_VALUE;
}

void RotateIn() {
  float v = mix(RotateInStartV, RotateInEndV, ROTATE_EASING_VALUE);
  float a = radians(v);
  vec2 d = POSITION_PRE.xy - RECT_CENTER.xy;
  POSITION_PRE.xy = RECT_CENTER.xy + vec2(d.x * cos(a) - d.y * sin(a), d.x * sin(a) + d.y * cos(a));
}

void RotateOut() {
  float v = mix(RotateOutStartV, RotateOutEndV, ROTATE_EASING_VALUE);
  float a = radians(v);
  vec2 d = POSITION_PRE.xy - RECT_CENTER.xy;
  POSITION_PRE.xy = RECT_CENTER.xy + vec2(d.x * cos(a) - d.y * sin(a), d.x * sin(a) + d.y * cos(a));
}
