// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "Scale" tween of the text lines: its easing parts and its direction parts.
#VERTEX
uniform float ScaleInStartV;
uniform float ScaleInEndV;
uniform float ScaleOutStartV;
uniform float ScaleOutEndV;

void ScaleLinearIn() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleLinearOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleQuadIn() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleQuadOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleQuadInOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleCubicIn() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleCubicOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleCubicInOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleSineIn() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleSineOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleSineInOut() {
  SCALE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = SCALE_EASING_VALUE;
}

void ScaleB2SIn() {
  float v = mix(ScaleInStartV, ScaleInEndV, SCALE_EASING_VALUE);
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * v;
}

void ScaleS2BIn() {
  float v = mix(ScaleInStartV, ScaleInEndV, SCALE_EASING_VALUE);
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * v;
}

void ScaleB2SOut() {
  float v = mix(ScaleOutStartV, ScaleOutEndV, SCALE_EASING_VALUE);
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * v;
}

void ScaleS2BOut() {
  float v = mix(ScaleOutStartV, ScaleOutEndV, SCALE_EASING_VALUE);
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * v;
}
