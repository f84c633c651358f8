// Fragment parts of the comic filter (docs:filter/comic/comic), eleven draws over six targets.
// Colours travel as Lab: L / 100 in red, (a + 128) / 255 in green, (b + 128) / 255 in blue. The
// direction map holds the edge tangent (0.5 + 0.5 * t in red and green, the edge strength in blue);
// its first stage holds the doubled-angle gradient, squeezed into 0..1 (ComicSqueeze).
// UNIFORM_uOs is one texel; UNIFORM_uVer the decimal gain of the gradient in the direction map.
#FRAGMENT
uniform sampler2D TEXTURE_uDab;
uniform sampler2D TEXTURE_uLut;
uniform sampler2D TEXTURE_Lab;
uniform sampler2D TEXTURE_uBwm;
uniform sampler2D TEXTURE_uHam;
uniform sampler2D TEXTURE_uTua;
uniform sampler2D TEXTURE_Outline;
uniform vec2 UNIFORM_uOs;
uniform float UNIFORM_uGa;
uniform float UNIFORM_uHiu;
uniform float UNIFORM_uVer;
uniform float UNIFORM_uJhi;
uniform float UNIFORM_uKj;
uniform float UNIFORM_uTau;
uniform float UNIFORM_uS;
uniform float UNIFORM_uOin;
uniform float UNIFORM_uEfa;
uniform float UNIFORM_uWad;
uniform float UNIFORM_uEds;
uniform float UNIFORM_uLop;
uniform float UNIFORM_uSaturantion;
uniform float UNIFORM_uSmooth;

// x / (1 + |x|) into 0..1, and back.
vec2 ComicSqueeze(vec2 v) {
  return 0.5 + 0.5 * v / (1.0 + abs(v));
}
vec2 ComicUnsqueeze(vec2 e) {
  vec2 w = clamp((e - 0.5) * 2.0, -0.999, 0.999);
  return w / (1.0 - abs(w));
}

// The square table of TEXTURE_uLut (8 x 8 slices of 64 x 64), read texel by texel.
vec3 ComicSquareFetch(int slice, ivec2 rg) {
  return texelFetch(TEXTURE_uLut, ivec2((slice % 8) * 64, (slice / 8) * 64) + rg, 0).rgb;
}
vec3 ComicSquareSlice(int slice, vec2 rg) {
  vec2 f = rg * 63.0;
  ivec2 i0 = ivec2(floor(f));
  ivec2 i1 = min(i0 + 1, ivec2(63));
  vec2 t = f - vec2(i0);
  vec3 top = mix(ComicSquareFetch(slice, i0), ComicSquareFetch(slice, ivec2(i1.x, i0.y)), t.x);
  vec3 bottom = mix(ComicSquareFetch(slice, ivec2(i0.x, i1.y)), ComicSquareFetch(slice, i1), t.x);
  return mix(top, bottom, t.y);
}
vec3 ComicSquareLookUp(vec3 c) {
  float fb = clamp(c.b, 0.0, 1.0) * 63.0;
  int b0 = int(floor(fb));
  int b1 = min(b0 + 1, 63);
  vec2 rg = clamp(c.rg, 0.0, 1.0);
  return mix(ComicSquareSlice(b0, rg), ComicSquareSlice(b1, rg), fb - float(b0));
}

// The strip table of TEXTURE_uLut (16 slices of 16 x 16 side by side), read texel by texel.
vec3 ComicStripFetch(ivec3 c) {
  return texelFetch(TEXTURE_uLut, ivec2(c.b * 16 + c.r, c.g), 0).rgb;
}
vec3 ComicStripLookUp(vec3 c) {
  vec3 f = clamp(c, 0.0, 1.0) * 15.0;
  ivec3 i0 = ivec3(floor(f));
  ivec3 i1 = min(i0 + 1, ivec3(15));
  vec3 t = f - vec3(i0);
  vec3 c00 = mix(ComicStripFetch(ivec3(i0.r, i0.g, i0.b)), ComicStripFetch(ivec3(i1.r, i0.g, i0.b)), t.r);
  vec3 c10 = mix(ComicStripFetch(ivec3(i0.r, i1.g, i0.b)), ComicStripFetch(ivec3(i1.r, i1.g, i0.b)), t.r);
  vec3 c01 = mix(ComicStripFetch(ivec3(i0.r, i0.g, i1.b)), ComicStripFetch(ivec3(i1.r, i0.g, i1.b)), t.r);
  vec3 c11 = mix(ComicStripFetch(ivec3(i0.r, i1.g, i1.b)), ComicStripFetch(ivec3(i1.r, i1.g, i1.b)), t.r);
  return mix(mix(c00, c10, t.g), mix(c01, c11, t.g), t.b);
}

// Encoded Lab to sRGB (D65).
vec3 ComicLabToRgb(vec3 encoded) {
  float l = encoded.r * 100.0, a = encoded.g * 255.0 - 128.0, b = encoded.b * 255.0 - 128.0;
  float fy = (l + 16.0) / 116.0;
  vec3 f = vec3(fy + a / 500.0, fy, fy - b / 200.0);
  vec3 f3 = f * f * f;
  vec3 t = mix((f - 16.0 / 116.0) / 7.787, f3, step(0.008856, f3));
  vec3 xyz = t * vec3(0.95047, 1.0, 1.08883);
  vec3 linear = mat3(3.2404542, -0.9692660, 0.0556434, -1.5371385, 1.8760108, -0.2040259, -0.4985314, 0.0415560,
                     1.0572252) * xyz;
  linear = clamp(linear, 0.0, 1.0);
  return mix(linear * 12.92, 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, linear));
}

// The edge tangent of the direction map at `uv`.
vec2 ComicTangent(vec2 uv) {
  return texture(TEXTURE_uBwm, uv).rg * 2.0 - 1.0;
}

// Draw 1: Lab of the picture (with gamma uGa) through the pre-LUT.
void ComicLabColor() {
  vec3 c = pow(texture(TEXTURE_uDab, VARYING_TEXCOORD0).rgb, vec3(UNIFORM_uGa));
  FRAGMENT_COLOR = vec4(ComicSquareLookUp(c), 1.0);
}

// Draw 2: the doubled-angle gradient of L, (gx^2 - gy^2, 2 gx gy), times 10^uVer, squeezed.
void ComicDirMap() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 o = UNIFORM_uOs;
  float l[9];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) l[j * 3 + i] = texture(TEXTURE_Lab, uv + vec2(float(i - 1), float(j - 1)) * o).r;
  float gx = ((l[2] + 2.0 * l[5] + l[8]) - (l[0] + 2.0 * l[3] + l[6])) * 0.25;
  float gy = ((l[6] + 2.0 * l[7] + l[8]) - (l[0] + 2.0 * l[1] + l[2])) * 0.25;
  vec2 v = vec2(gx * gx - gy * gy, 2.0 * gx * gy) * pow(10.0, UNIFORM_uVer);
  FRAGMENT_COLOR = vec4(ComicSqueeze(v), 0.0, 1.0);
}

// A Gaussian of the squeezed gradient along `step`, over uHiu texels each way.
vec2 ComicBlurGradient(vec2 step) {
  int radius = int(clamp(UNIFORM_uHiu, 1.0, 16.0));
  float sigma = max(UNIFORM_uHiu * 0.5, 0.5);
  vec2 sum = vec2(0.0);
  float weights = 0.0;
  for (int s = -radius; s <= radius; ++s) {
    float w = exp(-float(s * s) / (2.0 * sigma * sigma));
    sum += ComicUnsqueeze(texture(TEXTURE_uDab, VARYING_TEXCOORD0 + step * float(s)).rg) * w;
    weights += w;
  }
  return sum / weights;
}

// Draw 3: the gradient smoothed across.
void ComicDirBlur() {
  FRAGMENT_COLOR = vec4(ComicSqueeze(ComicBlurGradient(vec2(UNIFORM_uOs.x, 0.0))), 0.0, 1.0);
}

// Draw 4: smoothed down, and turned into the edge tangent and its strength.
void ComicDirFinal() {
  vec2 v = ComicBlurGradient(vec2(0.0, UNIFORM_uOs.y));
  float angle = 0.5 * atan(v.y, v.x + 1e-9);
  vec2 tangent = vec2(-sin(angle), cos(angle));
  float strength = clamp(length(v), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(0.5 + 0.5 * tangent, strength, 1.0);
}

// Draws 5, 6, 8, 9: a bilateral smoothing of uHam along the tangent (uEds 0) or across the edges
// (uEds 1), spatial weight exp(-s^2 / uEfa), colour weight exp(-d^2 / (2 uWad)).
void ComicDisGauss() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 t = ComicTangent(uv);
  vec2 direction = UNIFORM_uEds < 0.5 ? t : vec2(-t.y, t.x);
  vec3 centre = texture(TEXTURE_uHam, uv).rgb;
  vec3 sum = vec3(0.0);
  float weights = 0.0;
  for (int s = -8; s <= 8; ++s) {
    vec3 c = texture(TEXTURE_uHam, uv + direction * UNIFORM_uOs * float(s)).rgb;
    vec3 d = c - centre;
    float w = exp(-float(s * s) / UNIFORM_uEfa) * exp(-dot(d, d) / (2.0 * UNIFORM_uWad));
    sum += c * w;
    weights += w;
  }
  FRAGMENT_COLOR = vec4(sum / weights, 1.0);
}

// Draw 7: across the edges, the narrow (uSmooth texels) less the wide (1.6 times) Gaussian of L,
// plus uTau, times uHiu, about 0.5: darker than its surround reads below 0.5 + uHiu * uTau.
void ComicOutline1() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 t = ComicTangent(uv);
  vec2 across = vec2(-t.y, t.x) * UNIFORM_uOs;
  float se = max(UNIFORM_uSmooth, 0.1), sr = 1.6 * se;
  int radius = int(min(ceil(3.0 * sr), 12.0));
  float narrow = 0.0, wide = 0.0, wn = 0.0, ww = 0.0;
  for (int s = -radius; s <= radius; ++s) {
    float l = texture(TEXTURE_uHam, uv + across * float(s)).r;
    float x2 = float(s * s);
    float a = exp(-x2 / (2.0 * se * se)), b = exp(-x2 / (2.0 * sr * sr));
    narrow += l * a;
    wn += a;
    wide += l * b;
    ww += b;
  }
  float difference = narrow / wn - wide / ww + UNIFORM_uTau;
  FRAGMENT_COLOR = vec4(vec3(clamp(0.5 + UNIFORM_uHiu * difference, 0.0, 1.0)), 1.0);
}

// Draw 10: the first stage followed along the tangent (uJhi of it smoothed), then ink (0) where it
// falls below uKj, sharply (uHiu), white (1) elsewhere.
void ComicOutline2() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 along = ComicTangent(uv) * UNIFORM_uOs;
  float raw = texture(TEXTURE_uTua, uv).r;
  float sum = 0.0, weights = 0.0;
  for (int s = -4; s <= 4; ++s) {
    float w = exp(-float(s * s) / 8.0);
    sum += texture(TEXTURE_uTua, uv + along * float(s)).r * w;
    weights += w;
  }
  float h = mix(raw, sum / weights, UNIFORM_uJhi);
  float ink = h < UNIFORM_uKj ? 1.0 + tanh(UNIFORM_uHiu * (h - UNIFORM_uKj)) : 1.0;
  FRAGMENT_COLOR = vec4(vec3(clamp(ink, 0.0, 1.0)), 1.0);
}

// Draw 11: L rounded to uLop levels (uS softens the steps), back to sRGB, through the strip LUT,
// with uSaturantion of its colour, inked to uOin by the outline.
void ComicFinal() {
  vec3 lab = texture(TEXTURE_Lab, VARYING_TEXCOORD0).rgb;
  float levels = max(UNIFORM_uLop, 1.0);
  float f = fract(lab.r * levels);
  float up = UNIFORM_uS > 0.0 ? smoothstep(0.5 - 0.5 * UNIFORM_uS, 0.5 + 0.5 * UNIFORM_uS, f) : step(0.5, f);
  lab.r = (floor(lab.r * levels) + up) / levels;
  vec3 rgb = ComicStripLookUp(ComicLabToRgb(lab));
  float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
  rgb = mix(vec3(grey), rgb, UNIFORM_uSaturantion);
  float ink = texture(TEXTURE_Outline, VARYING_TEXCOORD0).r;
  FRAGMENT_COLOR = vec4(mix(vec3(UNIFORM_uOin), clamp(rgb, 0.0, 1.0), ink), 1.0);
}
