// Fragment parts of glyph text. The glyph texture holds coverage in alpha. With OUTLINE_STRENGTH 0
// the glyph takes the vertex colour; above 0 the pass draws the outline: the coverage widened by
// OUTLINE_STRENGTH texels, in OUTLINE_COLOR, for the glyph pass to cover.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec4 OUTLINE_COLOR;
uniform float OUTLINE_STRENGTH;

void FontCoverage() {
  float coverage = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).a;
  if (OUTLINE_STRENGTH > 0.0) {
    vec2 texel = OUTLINE_STRENGTH / vec2(textureSize(TEXTURE_DIFFUSE, 0));
    float ring = coverage;
    for (int i = 0; i < 16; ++i) {
      float angle = float(i) * 0.39269908;
      ring = max(ring, texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(cos(angle), sin(angle)) * texel).a);
    }
    FRAGMENT_COLOR = vec4(OUTLINE_COLOR.rgb, OUTLINE_COLOR.a * ring);
  } else {
    FRAGMENT_COLOR = vec4(VARYING_COLOR0.rgb, VARYING_COLOR0.a * coverage);
  }
}
