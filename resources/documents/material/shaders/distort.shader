// Fragment parts of the distortion effects (docs/formats.md, "Distortion effects"). Texture
// coordinates run from the bottom left; POST_EFFECT_ALPHA 1.0 writes an opaque result, 0.0 carries the
// picture's alpha.
#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_SCREEN;
uniform sampler2D _MaskTex;
uniform float POST_EFFECT_ALPHA;
uniform vec2 _Radius;
uniform float _Convergence;
uniform vec2 _DistortCenter;
uniform vec3 _Bounds1;
uniform vec3 _Bounds2;
uniform float _TexelWidth;
uniform float X_CUT_SIZE;
uniform float Y_CUT_SIZE;
uniform vec2 UNIFORM_USE_BORDER;
uniform vec2 UNIFORM_SCALE_R;
uniform vec2 UNIFORM_SCALE_G;
uniform vec2 UNIFORM_SCALE_B;
uniform vec2 UNIFORM_OFFSET_R;
uniform vec2 UNIFORM_OFFSET_G;
uniform vec2 UNIFORM_OFFSET_B;
uniform float AMOUNT;
uniform float COMPLEXITY;
uniform float SIZE;
uniform vec2 OFFSET;
uniform float EVOLUTION;
uniform float _Phase;
uniform float _OffsetMount;
uniform float _FrameIndex;
uniform float _RegionCount;

float DistortAlpha(float source) {
  return mix(source, 1.0, POST_EFFECT_ALPHA);
}

// Inside the ellipse of _Radius around _DistortCenter the sample is pulled towards the centre by
// 1 + _Convergence * (1 - d * d) of its distance (d the distance in radii): -1 magnifies, 0 keeps,
// above 0 shrinks. Outside the lens the picture is unchanged.
void Lens() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 d = (uv - _DistortCenter) / _Radius;
  float distance2 = dot(d, d);
  if (distance2 < 1.0) {
    float scale = max(1.0 + _Convergence * (1.0 - distance2), 0.0);
    uv = _DistortCenter + d * scale * _Radius;
  }
  vec4 source = texture(_MainTex, uv);
  FRAGMENT_COLOR = vec4(source.rgb, DistortAlpha(source.a));
}

// How far inside a band (start, end, middle) a row is: 1 at the middle, 0 at the ends and outside.
float GlitchWeight(vec3 band, float y) {
  float half_height = max((band.y - band.x) * 0.5, 0.000001);
  return clamp(1.0 - abs(y - band.z) / half_height, 0.0, 1.0) * step(band.x, y) * step(y, band.y);
}

// Rows inside the bands are pushed sideways by up to _TexelWidth, red and blue apart.
void Glitch() {
  vec2 uv = VARYING_TEXCOORD0;
  float weight = max(GlitchWeight(_Bounds1, uv.y), GlitchWeight(_Bounds2, uv.y));
  float shift = _TexelWidth * (weight > 0.0 ? 1.0 : 0.0);
  vec4 centre = texture(_MainTex, uv + vec2(shift, 0.0));
  float red = texture(_MainTex, uv + vec2(shift * 2.0, 0.0)).r;
  float blue = texture(_MainTex, uv).b;
  FRAGMENT_COLOR = weight > 0.0 ? vec4(red, centre.g, blue, centre.a) : texture(_MainTex, uv);
}

// The region [0, X_CUT_SIZE] x [0, Y_CUT_SIZE] of the picture over the whole target.
void PixelCut() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 * vec2(X_CUT_SIZE, Y_CUT_SIZE));
}

// One channel's sample at (uv - 0.5) * scale + 0.5 + offset; transparent black outside the picture on
// an axis that uses the border.
vec4 SeparateSample(vec2 uv, vec2 scale, vec2 offset) {
  vec2 at = (uv - 0.5) * scale + 0.5 + offset;
  vec2 outside = vec2(at.x < 0.0 || at.x > 1.0 ? 1.0 : 0.0, at.y < 0.0 || at.y > 1.0 ? 1.0 : 0.0);
  if (dot(outside, step(0.5, UNIFORM_USE_BORDER)) > 0.0) return vec4(0.0);
  return texture(TEXTURE_SCREEN, at);
}

void RgbSeparate() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 red = SeparateSample(uv, UNIFORM_SCALE_R, UNIFORM_OFFSET_R);
  vec4 green = SeparateSample(uv, UNIFORM_SCALE_G, UNIFORM_OFFSET_G);
  vec4 blue = SeparateSample(uv, UNIFORM_SCALE_B, UNIFORM_OFFSET_B);
  float alpha = max(red.a, max(green.a, blue.a));
  FRAGMENT_COLOR = vec4(red.r, green.g, blue.b, DistortAlpha(alpha));
}

float TurbulenceHash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float TurbulenceNoise(vec2 p) {
  vec2 cell = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = TurbulenceHash(cell);
  float b = TurbulenceHash(cell + vec2(1.0, 0.0));
  float c = TurbulenceHash(cell + vec2(0.0, 1.0));
  float d = TurbulenceHash(cell + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Sum of COMPLEXITY octaves (1 to 8) of value noise, centred on 0, in -1..1.
float Turbulence(vec2 p) {
  float sum = 0.0;
  float weight = 0.5;
  float total = 0.0;
  int octaves = int(clamp(floor(COMPLEXITY + 0.5), 1.0, 8.0));
  for (int i = 0; i < 8; ++i) {
    if (i >= octaves) break;
    sum += weight * (TurbulenceNoise(p) * 2.0 - 1.0);
    total += weight;
    p *= 2.0;
    weight *= 0.5;
  }
  return sum / total;
}

// The picture displaced by up to AMOUNT texels of a 720-texel width, by noise cells SIZE wide,
// shifted by OFFSET and moved through by EVOLUTION.
void TurbulentDisplace() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 at = (uv + OFFSET) / max(SIZE, 0.0001) + vec2(EVOLUTION * 0.37, EVOLUTION * 0.71);
  vec2 shift = vec2(Turbulence(at), Turbulence(at + vec2(17.3, 41.9))) * (AMOUNT / 720.0);
  vec4 source = texture(TEXTURE_DIFFUSE, uv + shift);
  FRAGMENT_COLOR = vec4(source.rgb, DistortAlpha(source.a));
}

// Rows shift sideways by _Phase * sin(...) + _OffsetMount where _MaskTex is white; each of the
// _RegionCount bands waves in its own phase, stepped by _FrameIndex.
void WaveFilter() {
  vec2 uv = VARYING_TEXCOORD0;
  float mask = texture(_MaskTex, uv).r;
  float regions = max(_RegionCount, 1.0);
  float region = floor(uv.y * regions);
  float wave = sin(6.2831853 * fract(uv.y * regions) + _FrameIndex * 0.5 + region * 1.7);
  uv.x += (_Phase * wave + _OffsetMount) * mask;
  FRAGMENT_COLOR = texture(_MainTex, uv);
}
