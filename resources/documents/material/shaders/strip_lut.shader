// Fragment parts of the strip look-up tables (docs/formats.md, "Look-up tables"): N slices of N by
// N texels side by side, sampled with the texture's linear filtering. The parameters are (1/width,
// 1/height, N - 1, contribution): the fourth value is how much of the grade shows (1.0: all of it;
// above 1 pushes past it), the result clamped to 0..1. The alpha of TEXTURE_DIFFUSE is kept.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D LOOKUPTABLE;
uniform vec4 _UserLutParams;
uniform vec4 Lut_Params;

vec3 StripLookUp(vec3 colour, vec4 params) {
  vec3 c = clamp(colour, 0.0, 1.0);
  float slice = floor(c.b * params.z);
  vec2 uv = vec2(c.r * params.z * params.x + 0.5 * params.x + slice * params.y,
                 c.g * params.z * params.y + 0.5 * params.y);
  vec3 low = texture(LOOKUPTABLE, uv).rgb;
  vec3 high = texture(LOOKUPTABLE, uv + vec2(params.y, 0.0)).rgb;
  vec3 graded = mix(low, high, c.b * params.z - slice);
  return clamp(mix(colour, graded, params.w), 0.0, 1.0);
}

void UserLookUpTable() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(StripLookUp(source.rgb, _UserLutParams), source.a);
}

void ZelkLookUpTable() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(StripLookUp(source.rgb, Lut_Params), source.a);
}
