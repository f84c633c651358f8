// Parts of the glyph effect: a character quad placed by GLYPH_TRANSFORM (screen fractions from the
// top left to clip space), its atlas cell drawn.
#VERTEX
uniform mat4 GLYPH_TRANSFORM;

void GlyphPosition() {
  gl_Position = GLYPH_TRANSFORM * vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void GlyphCell() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}
