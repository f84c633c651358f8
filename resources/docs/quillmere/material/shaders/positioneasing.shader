// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The "Position" tween of the text lines: its easing parts and its direction parts.
#VERTEX
uniform vec2 PositionInStartV;
uniform vec2 PositionInEndV;
uniform vec2 PositionOutStartV;
uniform vec2 PositionOutEndV;

void PositionLinearIn() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionLinearOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 0);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionQuadIn() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 1);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionQuadOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 2);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionQuadInOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 3);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionCubicIn() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 4);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionCubicOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 5);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionCubicInOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 6);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionSineIn() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 7);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionSineOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 8);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionSineInOut() {
  POSITION_EASING_VALUE = QuillMereEase(EASING_PROGRESS, 9);
  EASING_VALUE = POSITION_EASING_VALUE;
}

void PositionIn() {
  vec2 v = mix(PositionInStartV, PositionInEndV, POSITION_EASING_VALUE);
  POSITION_PRE.xy += v;
}

void PositionOut() {
  vec2 v = mix(PositionOutStartV, PositionOutEndV, POSITION_EASING_VALUE);
  POSITION_PRE.xy += v;
}
