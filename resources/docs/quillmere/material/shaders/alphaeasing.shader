// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "Alpha" tween of the text lines: its easing parts and its direction parts.
#FRAGMENT
uniform float AlphaInStartV;
uniform float AlphaInEndV;
uniform float AlphaOutStartV;
uniform float AlphaOutEndV;

void AlphaLinearIn() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaLinearOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaQuadIn() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaQuadOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaQuadInOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaCubicIn() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaCubicOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaCubicInOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaSineIn() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaSineOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaSineInOut() {
  ALPHA_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = ALPHA_EASING_VALUE;
}

void AlphaIn() {
  float v = mix(AlphaInStartV, AlphaInEndV, ALPHA_EASING_VALUE);
  ALPHA_VALUE_PRE *= v;
}

void AlphaOut() {
  float v = mix(AlphaOutStartV, AlphaOutEndV, ALPHA_EASING_VALUE);
  ALPHA_VALUE_PRE *= v;
}
