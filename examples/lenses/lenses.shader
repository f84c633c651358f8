// The example's lens and input frame. The lens is the colour LENS_COLOUR blended with the picture
// beneath (TEXTURE_BASE) by BLEND_MODE, lying over it by BLEND_OPACITY times the eye mask
// (TEXTURE_MASK, read where the fragment lies on the view). The input frame is TEXTURE_DIFFUSE over
// the whole view.
#VERTEX
out vec2 VARYING_VIEWUV;

void ViewQuad() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_VIEWUV = ATTRIBUTE_POSITION.xy * 0.5 + 0.5;
}

#FRAGMENT
uniform vec4 LENS_COLOUR;
in vec2 VARYING_VIEWUV;

void TintedLens() {
  vec3 base = texture(TEXTURE_BASE, VARYING_SCREENUV).rgb;
  float mask = texture(TEXTURE_MASK, VARYING_SCREENUV).r;
  float weight = clamp(BLEND_OPACITY, 0.0, 1.0) * LENS_COLOUR.a * mask;
  FRAGMENT_COLOR = vec4(BlendByMode(base, LENS_COLOUR.rgb, BLEND_MODE), weight);
}

void InputFrame() {
  FRAGMENT_COLOR = vec4(texture(TEXTURE_DIFFUSE, VARYING_VIEWUV).rgb, 1.0);
}
