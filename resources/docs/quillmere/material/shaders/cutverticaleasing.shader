// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "CutVertical" tween of the text lines: its easing parts and its direction parts.
#FRAGMENT
uniform float CutVerticalInStartV;
uniform float CutVerticalInEndV;
uniform float CutVerticalOutStartV;
uniform float CutVerticalOutEndV;

void CutVerticalLinearIn() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalLinearOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalQuadIn() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalQuadOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalQuadInOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalCubicIn() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalCubicOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalCubicInOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalSineIn() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalSineOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalSineInOut() {
  CUT_VERTICAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = CUT_VERTICAL_EASING_VALUE;
}

void CutVerticalB2TIn() {
  float v = mix(CutVerticalInStartV, CutVerticalInEndV, CUT_VERTICAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.y - 0.5), v * 0.5);
}

void CutVerticalT2BIn() {
  float v = mix(CutVerticalInStartV, CutVerticalInEndV, CUT_VERTICAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.y - 0.5), v * 0.5);
}

void CutVerticalB2TOut() {
  float v = mix(CutVerticalOutStartV, CutVerticalOutEndV, CUT_VERTICAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.y - 0.5), v * 0.5);
}

void CutVerticalT2BOut() {
  float v = mix(CutVerticalOutStartV, CutVerticalOutEndV, CUT_VERTICAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.y - 0.5), v * 0.5);
}
