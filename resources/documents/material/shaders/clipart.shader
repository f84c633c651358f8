// Parts of the compositing effects: the picture placed by CLIPART_TRANSFORM (a scale about the centre
// of the view), and TEXTURE_CLIPART laid over TEXTURE_DIFFUSE by its alpha, plainly or as a screen.
#VERTEX
uniform mat4 CLIPART_TRANSFORM;

void ClipartPosition() {
  gl_Position = CLIPART_TRANSFORM * (MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0));
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_CLIPART;

void ClipartCopy() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

void ClipartBlendAlpha() {
  vec4 s = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 c = texture(TEXTURE_CLIPART, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mix(s.rgb, c.rgb, c.a), s.a);
}

void ClipartBlendScreen() {
  vec4 s = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 c = texture(TEXTURE_CLIPART, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mix(s.rgb, 1.0 - (1.0 - s.rgb) * (1.0 - c.rgb), c.a), s.a);
}
