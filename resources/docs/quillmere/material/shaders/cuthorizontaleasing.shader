// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "CutHorizontal" tween of the text lines: its easing parts and its direction parts.
#FRAGMENT
uniform float CutHorizontalInStartV;
uniform float CutHorizontalInEndV;
uniform float CutHorizontalOutStartV;
uniform float CutHorizontalOutEndV;

void CutHorizontalLinearIn() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalLinearOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalQuadIn() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalQuadOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalQuadInOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalCubicIn() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalCubicOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalCubicInOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalSineIn() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalSineOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalSineInOut() {
  CUT_HORIZONTAL_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = CUT_HORIZONTAL_EASING_VALUE;
}

void CutHorizontalLTRIn() {
  float v = mix(CutHorizontalInStartV, CutHorizontalInEndV, CUT_HORIZONTAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.x - 0.5), v * 0.5);
}

void CutHorizontalRTLIn() {
  float v = mix(CutHorizontalInStartV, CutHorizontalInEndV, CUT_HORIZONTAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.x - 0.5), v * 0.5);
}

void CutHorizontalLTROut() {
  float v = mix(CutHorizontalOutStartV, CutHorizontalOutEndV, CUT_HORIZONTAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.x - 0.5), v * 0.5);
}

void CutHorizontalRTLOut() {
  float v = mix(CutHorizontalOutStartV, CutHorizontalOutEndV, CUT_HORIZONTAL_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(abs(VARYING_TEXCOORD0.x - 0.5), v * 0.5);
}
