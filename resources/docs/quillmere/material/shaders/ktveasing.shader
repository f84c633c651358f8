// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "KTV" tween of the text lines: its easing parts and its direction parts.
#FRAGMENT
uniform float KTVInStartV;
uniform float KTVInEndV;
uniform float KTVOutStartV;
uniform float KTVOutEndV;

void KTVLinearIn() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVLinearOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVQuadIn() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVQuadOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVQuadInOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVCubicIn() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVCubicOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVCubicInOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVSineIn() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVSineOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVSineInOut() {
  KTV_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = KTV_EASING_VALUE;
}

void KTVLTRIn() {
  float v = mix(KTVInStartV, KTVInEndV, KTV_EASING_VALUE);
  float inside = step(VARYING_TEXCOORD0.x, v);
  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);
}

void KTVRTLIn() {
  float v = mix(KTVInStartV, KTVInEndV, KTV_EASING_VALUE);
  float inside = step(1.0 - v, VARYING_TEXCOORD0.x);
  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);
}

void KTVLTROut() {
  float v = mix(KTVOutStartV, KTVOutEndV, KTV_EASING_VALUE);
  float inside = step(VARYING_TEXCOORD0.x, v);
  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);
}

void KTVRTLOut() {
  float v = mix(KTVOutStartV, KTVOutEndV, KTV_EASING_VALUE);
  float inside = step(1.0 - v, VARYING_TEXCOORD0.x);
  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, FRAGMENT_COLOR.rgb * VARYING_COLOR0.rgb, inside);
}
