// The fragment part of lut_filtered.material: lut.shader's square-table grade (docs/formats.md, "Look-up
// tables") read through LOOKUPTABLE_LINEAR, the table sampled bilinearly and clamped (both filters
// linear, no mipmaps, so any level of detail reads the same). LOOKUPTABLE_CUBE is the edge n of the
// table's cube (a side of n * n * n texels). A slice's four cells round a colour are one filtered
// read: it lands on the first cell's texel centre plus the fraction, so the filter weighs the cells as
// lut.shader's interpolation does (at the last level the fraction is 0 and the neighbour beyond the
// slice weighs nothing).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D LOOKUPTABLE_LINEAR;
uniform float LOOKUPTABLE_CUBE;
uniform float POST_EFFECT_ALPHA;
uniform float ALPHA_FACTOR;

// The cell of slice `slice` at rg, in the table's texture coordinates; `inverse` is 1 / n and
// `scale` is 1 / (n * levels).
vec2 FilteredCell(float n, float levels, float inverse, float scale, float slice, vec2 rg) {
  float row = floor((slice + 0.5) * inverse);
  vec2 origin = vec2(slice - row * n, row) * levels;
  return (origin + rg * (levels - 1.0) + 0.5) * scale;
}

void FilteredLookUpTable() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float n = LOOKUPTABLE_CUBE, levels = n * n;
  float inverse = 1.0 / n, scale = 1.0 / (n * levels);
  vec3 colour = clamp(source.rgb, 0.0, 1.0);
  float fb = colour.b * (levels - 1.0);
  float b0 = floor(fb), b1 = min(b0 + 1.0, levels - 1.0);
  vec3 near = texture(LOOKUPTABLE_LINEAR, FilteredCell(n, levels, inverse, scale, b0, colour.rg)).rgb;
  vec3 far = texture(LOOKUPTABLE_LINEAR, FilteredCell(n, levels, inverse, scale, b1, colour.rg)).rgb;
  vec3 graded = mix(near, far, fb - b0);
  FRAGMENT_COLOR = vec4(mix(source.rgb, graded, ALPHA_FACTOR), mix(source.a, 1.0, POST_EFFECT_ALPHA));
}
