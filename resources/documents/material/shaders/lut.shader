// Fragment parts of the look-up-table effects (docs/formats.md, "Look-up tables"). Every table
// is read texel by texel (texelFetch) and interpolated here, so the texture's own filtering does not
// matter. POST_EFFECT_ALPHA 1.0 writes an opaque result, 0.0 carries the alpha of TEXTURE_DIFFUSE;
// ALPHA_FACTOR is how much of the grade shows (1.0: all of it).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D LOOKUPTABLE;
uniform float POST_EFFECT_ALPHA;
uniform float ALPHA_FACTOR;

vec3 LutFetch(ivec2 p) {
  return texelFetch(LOOKUPTABLE, p, 0).rgb;
}

// The edge of the table's cube: n for a side of n * n * n texels, 0 for any other size.
int LutCubeRoot(int side) {
  int n = int(floor(pow(float(side), 1.0 / 3.0) + 0.5));
  return n >= 2 && n * n * n == side ? n : 0;
}

// The whole part of a / b (a >= 0, b > 0) without integer division, which is slow on vectors: the
// float quotient, mended by a step where rounding left it one off.
int LutQuotient(int a, int b) {
  int q = int(floor((float(a) + 0.5) / float(b)));
  q -= q * b > a ? 1 : 0;
  q += (q + 1) * b <= a ? 1 : 0;
  return q;
}

// Square tables: an n by n grid of n * n slices of L = n * n texels, blue choosing the slice
// (row-major from the top left), red across and green down within it.
vec3 GridSlice(int n, int levels, int slice, vec2 rg) {
  vec2 f = rg * float(levels - 1);
  ivec2 i0 = ivec2(floor(f));
  ivec2 i1 = min(i0 + 1, ivec2(levels - 1));
  vec2 t = f - vec2(i0);
  int row = LutQuotient(slice, n);
  ivec2 origin = ivec2((slice - row * n) * levels, row * levels);
  vec3 top = mix(LutFetch(origin + ivec2(i0.x, i0.y)), LutFetch(origin + ivec2(i1.x, i0.y)), t.x);
  vec3 bottom = mix(LutFetch(origin + ivec2(i0.x, i1.y)), LutFetch(origin + ivec2(i1.x, i1.y)), t.x);
  return mix(top, bottom, t.y);
}

vec3 GridLookUp(vec3 colour, int n) {
  int levels = n * n;
  float fb = colour.b * float(levels - 1);
  int b0 = int(floor(fb));
  int b1 = min(b0 + 1, levels - 1);
  return mix(GridSlice(n, levels, b0, colour.rg), GridSlice(n, levels, b1, colour.rg), fb - float(b0));
}

// Hald images: L = n * n levels, entry r + L * (g + L * b) at column index % side, row index / side.
vec3 HaldFetch(int side, int levels, ivec3 c) {
  int index = c.r + levels * (c.g + levels * c.b);
  return LutFetch(ivec2(index % side, index / side));
}

vec3 HaldLookUp(vec3 colour, int side, int n) {
  int levels = n * n;
  vec3 f = colour * float(levels - 1);
  ivec3 i0 = ivec3(floor(f));
  ivec3 i1 = min(i0 + 1, ivec3(levels - 1));
  vec3 t = f - vec3(i0);
  vec3 c00 = mix(HaldFetch(side, levels, ivec3(i0.r, i0.g, i0.b)), HaldFetch(side, levels, ivec3(i1.r, i0.g, i0.b)), t.r);
  vec3 c10 = mix(HaldFetch(side, levels, ivec3(i0.r, i1.g, i0.b)), HaldFetch(side, levels, ivec3(i1.r, i1.g, i0.b)), t.r);
  vec3 c01 = mix(HaldFetch(side, levels, ivec3(i0.r, i0.g, i1.b)), HaldFetch(side, levels, ivec3(i1.r, i0.g, i1.b)), t.r);
  vec3 c11 = mix(HaldFetch(side, levels, ivec3(i0.r, i1.g, i1.b)), HaldFetch(side, levels, ivec3(i1.r, i1.g, i1.b)), t.r);
  return mix(mix(c00, c10, t.g), mix(c01, c11, t.g), t.b);
}

void LookUpTable() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  ivec2 size = textureSize(LOOKUPTABLE, 0);
  int n = size.x == size.y ? LutCubeRoot(size.x) : 0;
  vec3 graded = n > 0 ? GridLookUp(clamp(source.rgb, 0.0, 1.0), n) : source.rgb;
  FRAGMENT_COLOR = vec4(mix(source.rgb, graded, ALPHA_FACTOR), mix(source.a, 1.0, POST_EFFECT_ALPHA));
}

void HaldLookUpTable() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  ivec2 size = textureSize(LOOKUPTABLE, 0);
  int n = size.x == size.y ? LutCubeRoot(size.x) : 0;
  vec3 graded = n > 0 ? HaldLookUp(clamp(source.rgb, 0.0, 1.0), size.x, n) : source.rgb;
  FRAGMENT_COLOR = vec4(graded, source.a);
}
