// Face warps drawn as a circle fan whose centre vertex is displaced while the rim stays. Every
// fragment knows, through ATTRIBUTE_TEXCOORD0, the undisplaced place in the circle's plane that the
// fan has moved to it; the warps sample the picture before them (TEXTURE_DIFFUSE) there.
// - The patch move samples exactly that place, so the patch under the centre follows the centre.
// - The radial warp also pulls the sample towards the circle's screen centre UNIFORM_CENTERPOS by
//   its profile: a fragment at the fraction t of the radius (UNIFORM_RADIUS, in the circle's plane)
//   samples the picture at the fraction t (1 - profile(t)) on the way out from the centre, so a
//   growing profile enlarges the picture around the centre and the rim, where the profile should
//   fall to 0, joins the picture outside.
#VERTEX
out vec4 VARYING_SOURCE;
out vec2 VARYING_PLANE;

void WarpPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_SOURCE = MATRIX_MVP * vec4(ATTRIBUTE_TEXCOORD0, 0.0, 1.0);
  VARYING_PLANE = ATTRIBUTE_TEXCOORD0;
}

#FRAGMENT
in vec4 VARYING_SOURCE;
in vec2 VARYING_PLANE;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_BEZIER;
uniform vec4 UNIFORM_CENTERPOS;
uniform float UNIFORM_RADIUS;

vec2 ScreenToTexture(vec2 ndc) {
  return ndc * 0.5 + 0.5;
}

void SampleMovedPatch() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, ScreenToTexture(VARYING_SOURCE.xy / VARYING_SOURCE.w));
}

void SampleRadialWarp() {
  vec2 source = VARYING_SOURCE.xy / VARYING_SOURCE.w;
  float t = clamp(length(VARYING_PLANE) / max(UNIFORM_RADIUS, 1e-9), 0.0, 1.0);
  float profile = texture(TEXTURE_BEZIER, vec2(t, 0.5)).r;
  vec2 centre = UNIFORM_CENTERPOS.xy;
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, ScreenToTexture(centre + (source - centre) * (1.0 - profile)));
}
