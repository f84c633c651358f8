// The example's layers: a flat tint, and the iris tint kept to the eye mask.
#VERTEX
// The place in the view (0..1, from the bottom left) rides in the colour.
void ViewPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(gl_Position.xy / gl_Position.w * 0.5 + 0.5, 0.0, 1.0);
}

#FRAGMENT
uniform vec4 TINT;
uniform sampler2D _MaskMap;

void Tint() {
  FRAGMENT_COLOR = TINT;
}

void MaskedTint() {
  FRAGMENT_COLOR = vec4(TINT.rgb, TINT.a * texture(_MaskMap, VARYING_COLOR0.xy).r);
}
