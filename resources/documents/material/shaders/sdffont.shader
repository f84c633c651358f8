// Signed-distance glyphs: the distance in the atlas's alpha, 0.5 on the outline of the glyph. The
// edge is smoothed over one screen pixel (fwidth), so it stays smooth at every scale. A pass with a
// visible SHADOW_COLOR is the drop shadow: the glyph moved by SHADOW_OFFSET (node units) in that
// colour. Otherwise the glyph takes the vertex colour, ringed by OUTLINE_COLOR out to a distance of
// OUTLINE_STRENGTH (0 to 0.5) when that is above 0.
#COMMON
uniform vec4 SHADOW_COLOR;
uniform vec2 SHADOW_OFFSET;

#VERTEX
void SdfTransformPosition() {
  vec2 offset = SHADOW_COLOR.a > 0.0 ? SHADOW_OFFSET : vec2(0.0);
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION.xy + offset, ATTRIBUTE_POSITION.z, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec4 OUTLINE_COLOR;
uniform float OUTLINE_STRENGTH;

void SdfGlyph() {
  float d = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).a;
  float w = max(fwidth(d) * 0.7, 0.0001);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  if (SHADOW_COLOR.a > 0.0) {
    FRAGMENT_COLOR = vec4(SHADOW_COLOR.rgb, SHADOW_COLOR.a * fill);
    return;
  }
  if (OUTLINE_STRENGTH > 0.0) {
    float edge = 0.5 - OUTLINE_STRENGTH;
    float outer = smoothstep(edge - w, edge + w, d);
    vec4 colour = mix(OUTLINE_COLOR, VARYING_COLOR0, fill);
    FRAGMENT_COLOR = vec4(colour.rgb, colour.a * outer);
  } else {
    FRAGMENT_COLOR = vec4(VARYING_COLOR0.rgb, VARYING_COLOR0.a * fill);
  }
}
