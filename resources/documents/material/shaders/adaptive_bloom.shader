// Fragment parts of the adaptive blooms "advancedbloom_v2" and "advancedbloom_v2_HQ" (docs/formats.md,
// "Blooms"). _MainTex_TexelSize and _BloomTex_TexelSize are (1/sw, 1/sh, sw, sh) of their texture;
// texture coordinates are scaled by _RenderViewportScaleFactor.
#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform sampler2D _Bloom_DirtTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _BloomTex_TexelSize;
uniform vec4 _Params;
uniform vec4 _Threshold;
uniform float _RenderViewportScaleFactor;
uniform float _SampleScale;
uniform vec3 _Bloom_Color;
uniform vec3 _Bloom_Settings;
uniform vec4 _Bloom_DirtTileOffset;
uniform float _BloomMode;

vec2 AdaptiveBloomUv() {
  return VARYING_TEXCOORD0 * _RenderViewportScaleFactor;
}

// Four bilinear taps a texel diagonally around (a box over 4 x 4 texels).
vec3 AdaptiveBloomBox4(sampler2D source, vec2 uv, vec2 texel) {
  vec4 d = texel.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
  return 0.25 * (texture(source, uv + d.xy).rgb + texture(source, uv + d.zy).rgb + texture(source, uv + d.xw).rgb +
                 texture(source, uv + d.zw).rgb);
}

// Thirteen taps: the inner box (half the weight) and four outer boxes sharing their corner taps.
vec3 AdaptiveBloomBox13(sampler2D source, vec2 uv, vec2 texel) {
  vec3 a = texture(source, uv + texel * vec2(-2.0, -2.0)).rgb;
  vec3 b = texture(source, uv + texel * vec2(0.0, -2.0)).rgb;
  vec3 c = texture(source, uv + texel * vec2(2.0, -2.0)).rgb;
  vec3 d = texture(source, uv + texel * vec2(-1.0, -1.0)).rgb;
  vec3 e = texture(source, uv + texel * vec2(1.0, -1.0)).rgb;
  vec3 f = texture(source, uv + texel * vec2(-2.0, 0.0)).rgb;
  vec3 g = texture(source, uv).rgb;
  vec3 h = texture(source, uv + texel * vec2(2.0, 0.0)).rgb;
  vec3 i = texture(source, uv + texel * vec2(-1.0, 1.0)).rgb;
  vec3 j = texture(source, uv + texel * vec2(1.0, 1.0)).rgb;
  vec3 k = texture(source, uv + texel * vec2(-2.0, 2.0)).rgb;
  vec3 l = texture(source, uv + texel * vec2(0.0, 2.0)).rgb;
  vec3 m = texture(source, uv + texel * vec2(2.0, 2.0)).rgb;
  vec3 sum = (d + e + i + j) * 0.125;
  sum += (a + b + g + f) * 0.03125 + (b + c + h + g) * 0.03125;
  sum += (f + g + l + k) * 0.03125 + (g + h + m + l) * 0.03125;
  return sum;
}

// The 3 x 3 tent (1 2 1 / 2 4 2 / 1 2 1, over 16), its taps `spread` texels apart.
vec3 AdaptiveBloomTent(sampler2D source, vec2 uv, vec2 texel, float spread) {
  vec4 d = texel.xyxy * vec4(1.0, 1.0, -1.0, 0.0) * spread;
  vec3 s = texture(source, uv - d.xy).rgb;
  s += texture(source, uv - d.wy).rgb * 2.0;
  s += texture(source, uv - d.zy).rgb;
  s += texture(source, uv + d.zw).rgb * 2.0;
  s += texture(source, uv).rgb * 4.0;
  s += texture(source, uv + d.xw).rgb * 2.0;
  s += texture(source, uv + d.zy).rgb;
  s += texture(source, uv + d.wy).rgb * 2.0;
  s += texture(source, uv + d.xy).rgb;
  return s / 16.0;
}

// Four taps half `spread` texels diagonally around.
vec3 AdaptiveBloomBoxSpread(sampler2D source, vec2 uv, vec2 texel, float spread) {
  return AdaptiveBloomBox4(source, uv, texel * 0.5 * spread);
}

// The soft-knee curve: _Threshold = (T, T - knee, 2 knee, 0.25 / knee); the colour clamped by
// _Params.x first. w = max(clamp(b - T + knee, 0, 2 knee)^2 * 0.25 / knee, b - T) / b, b the
// brightest channel.
vec3 AdaptiveBloomThreshold(vec3 c) {
  c = min(c, vec3(_Params.x));
  float b = max(c.r, max(c.g, c.b));
  float rq = clamp(b - _Threshold.y, 0.0, _Threshold.z);
  rq = _Threshold.w * rq * rq;
  return c * (max(rq, b - _Threshold.x) / max(b, 1e-5));
}

// The scene with any NaN channel dropped to 0.
void AdaptiveBloomCopy() {
  vec4 c = texture(_MainTex, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(isnan(c.r) ? 0.0 : c.r, isnan(c.g) ? 0.0 : c.g, isnan(c.b) ? 0.0 : c.b,
                        isnan(c.a) ? 0.0 : c.a);
}

void AdaptiveBloomPrefilter13() {
  FRAGMENT_COLOR = vec4(AdaptiveBloomThreshold(AdaptiveBloomBox13(_MainTex, AdaptiveBloomUv(), _MainTex_TexelSize.xy)), 1.0);
}

void AdaptiveBloomPrefilter4() {
  FRAGMENT_COLOR = vec4(AdaptiveBloomThreshold(AdaptiveBloomBox4(_MainTex, AdaptiveBloomUv(), _MainTex_TexelSize.xy)), 1.0);
}

void AdaptiveBloomDownsample13() {
  FRAGMENT_COLOR = vec4(AdaptiveBloomBox13(_MainTex, AdaptiveBloomUv(), _MainTex_TexelSize.xy), 1.0);
}

void AdaptiveBloomDownsample4() {
  FRAGMENT_COLOR = vec4(AdaptiveBloomBox4(_MainTex, AdaptiveBloomUv(), _MainTex_TexelSize.xy), 1.0);
}

// The level below spread over this one, plus this level's down-sampled image.
void AdaptiveBloomUpsampleTent() {
  vec2 uv = AdaptiveBloomUv();
  vec3 up = AdaptiveBloomTent(_MainTex, uv, _MainTex_TexelSize.xy, _SampleScale);
  FRAGMENT_COLOR = vec4(up + texture(_BloomTex, uv).rgb, 1.0);
}

void AdaptiveBloomUpsampleBox() {
  vec2 uv = AdaptiveBloomUv();
  vec3 up = AdaptiveBloomBoxSpread(_MainTex, uv, _MainTex_TexelSize.xy, _SampleScale);
  FRAGMENT_COLOR = vec4(up + texture(_BloomTex, uv).rgb, 1.0);
}

// The scene plus the bloom (spread once more, by the filter of the set that made it, _BloomMode
// 1 tent, 2 box), tinted by _Bloom_Color and weighed by _Bloom_Settings.y; the dirt, tiled by
// _Bloom_DirtTileOffset (scale xy, offset zw), lit by the bloom and weighed by _Bloom_Settings.z.
void AdaptiveBloomUber() {
  vec2 uv = AdaptiveBloomUv();
  vec4 scene = texture(_MainTex, uv);
  vec3 bloom = _BloomMode < 1.5
                   ? AdaptiveBloomTent(_BloomTex, uv, _BloomTex_TexelSize.xy, _Bloom_Settings.x)
                   : AdaptiveBloomBoxSpread(_BloomTex, uv, _BloomTex_TexelSize.xy, _Bloom_Settings.x);
  bloom *= _Bloom_Settings.y;
  vec3 dirt = texture(_Bloom_DirtTex, uv * _Bloom_DirtTileOffset.xy + _Bloom_DirtTileOffset.zw).rgb;
  FRAGMENT_COLOR = vec4(scene.rgb + bloom * _Bloom_Color + bloom * dirt * _Bloom_Settings.z, scene.a);
}
