// Fragment parts: the hair recoloured. The denoised picture (TEXTURE_DIFFUSE) and the colour box's
// picture (TEXTURE_TO_COLOR, the target colours laid over the hair, transparent elsewhere) are render
// targets read upright; the hair weight is the mask times the box's opacity, inside the rectangle
// XYMIN..XYMAX (picture coordinates 0..1, y up).
//
// The hair's shade: its luma through the brightness curve (BRIGHTNESS_CURVECOEF c: c.x l^3 + c.y l^2 +
// c.z l + c.w), then levels over BRIGHTNESS_RANGE (shadow, mid-tone, highlight: the shadow maps to 0,
// the highlight to 1 and the mid-tone to 0.5), times BIRGHTNESS. The two paths give the target colour
// that shade: ChangeHairColor keeps the target's hue and saturation at the shade's luma (the
// "color" blend), ChangeHairColorSoftLight lays the target over the shade in soft light. Then the
// saturation curve (SATURATION_CURVECOEF over the colour's saturation, max - min) and the look-up
// table (TEXTURE_LUT: N blue tiles of N x N, red across, green down, read without filtering and
// interpolated here) give the final colour. The defaults (curves 0 0 1 0, range 0 0.5 1, brightness
// 1, an identity table) leave the first path's colour at the target's hue with the hair's luma.
//
// What stays the same over a frame is worked out once on the processor: LEVELS_POWER, the mid-tone's
// exponent log 0.5 / log mid (the mid-tone held within 0.01..0.99), and LUT_TILES, the table's layout
// (blue tiles N a side, tiles to a row), (0, 0) for a table of no such layout, which leaves the colour
// as it is.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_TO_COLOR;
uniform sampler2D TEXTURE_LUT;
uniform float BIRGHTNESS;
uniform vec3 BRIGHTNESS_RANGE;
uniform vec4 BRIGHTNESS_CURVECOEF;
uniform vec4 SATURATION_CURVECOEF;
// Declared after the vec4s: right after the vec3 above, llvmpipe read other values for them.
uniform vec2 LUT_TILES;
uniform float LEVELS_POWER;
uniform vec2 XYMIN;
uniform vec2 XYMAX;

float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

float Curve(vec4 c, float x) {
  return clamp(((c.x * x + c.y) * x + c.z) * x + c.w, 0.0, 1.0);
}

float Levels(float x) {
  float shadow = BRIGHTNESS_RANGE.x, highlight = BRIGHTNESS_RANGE.z;
  float t = clamp((x - shadow) / max(highlight - shadow, 1e-4), 0.0, 1.0);
  return pow(t, LEVELS_POWER);
}

vec3 ClipColor(vec3 c) {
  float l = Luma(c);
  float low = min(min(c.r, c.g), c.b), high = max(max(c.r, c.g), c.b);
  if (low < 0.0) c = l + (c - l) * l / max(l - low, 1e-5);
  if (high > 1.0) c = l + (c - l) * (1.0 - l) / max(high - l, 1e-5);
  return clamp(c, 0.0, 1.0);
}

vec3 WithLuma(vec3 c, float l) {
  return ClipColor(c + (l - Luma(c)));
}

vec3 SoftLight(vec3 backdrop, vec3 source) {
  vec3 d = mix(sqrt(backdrop), ((16.0 * backdrop - 12.0) * backdrop + 4.0) * backdrop, step(backdrop, vec3(0.25)));
  vec3 darker = backdrop - (1.0 - 2.0 * source) * backdrop * (1.0 - backdrop);
  vec3 lighter = backdrop + (2.0 * source - 1.0) * (d - backdrop);
  return mix(darker, lighter, step(0.5, source));
}

vec3 Resaturate(vec3 c) {
  float saturation = max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b);
  if (saturation < 1e-4) return c;
  float l = Luma(c);
  return ClipColor(l + (c - l) * (Curve(SATURATION_CURVECOEF, saturation) / saturation));
}

// The whole part of a / b (a >= 0, b > 0) without integer division, which is slow on vectors: the
// float quotient, mended by a step where rounding left it one off.
int Quotient(int a, int b) {
  int q = int(floor((float(a) + 0.5) / float(b)));
  q -= q * b > a ? 1 : 0;
  q += (q + 1) * b <= a ? 1 : 0;
  return q;
}

// The first texel of blue tile `blue` (tiles perRow to a row).
ivec2 LutTile(int blue, int perRow) {
  int row = Quotient(blue, perRow);
  return ivec2(blue - row * perRow, row);
}

vec3 LutCell(ivec2 tile, ivec2 rg) {
  return texelFetch(TEXTURE_LUT, tile + rg, 0).rgb;
}

vec3 LookUp(vec3 c) {
  int cells = int(LUT_TILES.x + 0.5);
  int perRow = int(LUT_TILES.y + 0.5);
  if (cells < 2 || perRow < 1) return c;
  vec3 p = clamp(c, 0.0, 1.0) * float(cells - 1);
  ivec3 lo = ivec3(floor(p));
  ivec3 hi = min(lo + 1, ivec3(cells - 1));
  vec3 f = p - vec3(lo);
  ivec2 near = LutTile(lo.b, perRow) * cells, far = LutTile(hi.b, perRow) * cells;
  vec3 c00 = mix(LutCell(near, ivec2(lo.r, lo.g)), LutCell(near, ivec2(hi.r, lo.g)), f.r);
  vec3 c10 = mix(LutCell(near, ivec2(lo.r, hi.g)), LutCell(near, ivec2(hi.r, hi.g)), f.r);
  vec3 c01 = mix(LutCell(far, ivec2(lo.r, lo.g)), LutCell(far, ivec2(hi.r, lo.g)), f.r);
  vec3 c11 = mix(LutCell(far, ivec2(lo.r, hi.g)), LutCell(far, ivec2(hi.r, hi.g)), f.r);
  return mix(mix(c00, c10, f.g), mix(c01, c11, f.g), f.b);
}

float InsideRectangle(vec2 uv) {
  return step(XYMIN.x, uv.x) * step(uv.x, XYMAX.x) * step(XYMIN.y, uv.y) * step(uv.y, XYMAX.y);
}

float HairShade(vec3 picture) {
  return clamp(Levels(Curve(BRIGHTNESS_CURVECOEF, Luma(picture))) * BIRGHTNESS, 0.0, 1.0);
}

void Recolour(vec3 coloured, vec4 picture, float weight) {
  FRAGMENT_COLOR = vec4(mix(picture.rgb, LookUp(Resaturate(coloured)), weight), 1.0);
}

float HairWeight(vec4 target) {
  return HairMask() * target.a * InsideRectangle(VARYING_TEXCOORD0);
}

void ChangeHairColor() {
  vec4 picture = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 target = texture(TEXTURE_TO_COLOR, VARYING_TEXCOORD0);
  Recolour(WithLuma(target.rgb, HairShade(picture.rgb)), picture, HairWeight(target));
}

void ChangeHairColorSoftLight() {
  vec4 picture = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 target = texture(TEXTURE_TO_COLOR, VARYING_TEXCOORD0);
  Recolour(SoftLight(vec3(HairShade(picture.rgb)), target.rgb), picture, HairWeight(target));
}
