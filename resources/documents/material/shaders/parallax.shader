// Fragment parts: the depth parallax. Each texel is looked up shifted by the view position's
// direction (UNI_VIEW_POS.xy / UNI_VIEW_POS.z) times the depth sample (TEXTURE_HEIGHT's red, 1 the
// nearest) times 0.25, in texture coordinates: near texels move with the view, far ones barely.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_HEIGHT;
uniform vec3 UNI_VIEW_POS;

void ParallaxSample() {
  float depth = texture(TEXTURE_HEIGHT, VARYING_TEXCOORD0).r;
  vec2 shift = UNI_VIEW_POS.xy / UNI_VIEW_POS.z * depth * 0.25;
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + shift);
}
