// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "Slice" tween of the text lines: its easing parts and its direction parts.
#FRAGMENT
uniform float SliceInStartV;
uniform float SliceInEndV;
uniform float SliceOutStartV;
uniform float SliceOutEndV;

void SliceLinearIn() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceLinearOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceQuadIn() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceQuadOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceQuadInOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceCubicIn() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceCubicOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceCubicInOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceSineIn() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceSineOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceSineInOut() {
  SLICE_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = SLICE_EASING_VALUE;
}

void SliceLTRIn() {
  float v = mix(SliceInStartV, SliceInEndV, SLICE_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(VARYING_TEXCOORD0.x, v);
}

void SliceRTLIn() {
  float v = mix(SliceInStartV, SliceInEndV, SLICE_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(1.0 - v, VARYING_TEXCOORD0.x);
}

void SliceLTROut() {
  float v = mix(SliceOutStartV, SliceOutEndV, SLICE_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(VARYING_TEXCOORD0.x, v);
}

void SliceRTLOut() {
  float v = mix(SliceOutStartV, SliceOutEndV, SLICE_EASING_VALUE);
  ALPHA_VALUE_PRE *= step(1.0 - v, VARYING_TEXCOORD0.x);
}
