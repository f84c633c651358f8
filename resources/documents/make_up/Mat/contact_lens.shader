// The contact lenses of makeup scenes. The lens patch's positions are relative view coordinates,
// drawn as they are; its texture coordinates read the lens picture (_MainTex). The camera picture
// beneath (TEXTURE_BASE) and the eye-opening mask (TEXTURE_MASK, its red channel: 1 inside the eye
// openings) are read where the fragment lies on the view. The lens blends with the picture by the
// mode number BLEND_MODE (1 Normal, 2 Add, 3 Lighten, 4 Multiply, 5 Overlay, 6 Screen, 7 Lighter)
// and lies over it by BLEND_OPACITY times the lens picture's alpha times the mask.
#VERTEX
out vec2 VARYING_SCREENUV;

void LensPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_SCREENUV = ATTRIBUTE_POSITION.xy * 0.5 + 0.5;
}

#FRAGMENT
uniform sampler2D TEXTURE_BASE;
uniform sampler2D TEXTURE_MASK;
uniform float BLEND_MODE;
uniform float BLEND_OPACITY;
in vec2 VARYING_SCREENUV;

void LensBlend() {
  vec4 lens = texture(_MainTex, VARYING_TEXCOORD0);
  vec3 base = texture(TEXTURE_BASE, VARYING_SCREENUV).rgb;
  float mask = texture(TEXTURE_MASK, VARYING_SCREENUV).r;
  float weight = clamp(BLEND_OPACITY, 0.0, 1.0) * lens.a * mask;
  FRAGMENT_COLOR = vec4(BlendByMode(base, lens.rgb, BLEND_MODE), weight);
}

// The eye-opening mask: white wherever its mesh lies.
void LensMaskWhite() {
  FRAGMENT_COLOR = vec4(1.0);
}
