// The example's vignette: the picture kept within VIGNETTE_RADIUS pixels of VIGNETTE_CENTER (texture
// coordinates), multiplied by VIGNETTE_TINT from twice that distance on, blended between.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 VIGNETTE_CENTER;
uniform vec2 VIGNETTE_SIZE;
uniform float VIGNETTE_RADIUS;
uniform vec4 VIGNETTE_TINT;

void Vignette() {
  vec4 c = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float d = length((VARYING_TEXCOORD0 - VIGNETTE_CENTER) * VIGNETTE_SIZE) / max(VIGNETTE_RADIUS, 1.0);
  float k = clamp(d - 1.0, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(mix(c.rgb, c.rgb * VIGNETTE_TINT.rgb, k), c.a);
}
