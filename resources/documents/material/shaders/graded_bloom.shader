// Fragment parts of the graded bloom "advancedbloom_upSample_zelk" (docs/formats.md, "Blooms"). The
// working image is linear (the scene squared, a close gamma-2 curve); the last pass takes it back.
#FRAGMENT
uniform sampler2D _SourceTex;
uniform sampler2D _SourceTexLowMip;
uniform sampler2D _Bloom_Texture;
uniform sampler2D _InternalLut;
uniform vec4 Params;
uniform vec4 SourceTex_TexelSize;
uniform vec4 Bloom_Params;
uniform float Bloom_RGBM;
uniform vec4 Lut_Params;
uniform vec4 Vignette_Params1;
uniform vec4 Vignette_Params2;
uniform vec4 SourceSize;
uniform float EnableLinear2Gamma;

// Four bilinear taps a texel diagonally around (a box over 4 x 4 texels).
vec3 GradedBloomBox(sampler2D source, vec2 uv, vec2 texel) {
  vec4 d = texel.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
  return 0.25 * (texture(source, uv + d.xy).rgb + texture(source, uv + d.zy).rgb + texture(source, uv + d.xw).rgb +
                 texture(source, uv + d.zw).rgb);
}

// The 3 x 3 tent (1 2 1 / 2 4 2 / 1 2 1, over 16), taps `texel` apart.
vec3 GradedBloomTent(sampler2D source, vec2 uv, vec2 texel) {
  vec3 s = 4.0 * texture(source, uv).rgb;
  s += 2.0 * (texture(source, uv + vec2(texel.x, 0.0)).rgb + texture(source, uv - vec2(texel.x, 0.0)).rgb +
              texture(source, uv + vec2(0.0, texel.y)).rgb + texture(source, uv - vec2(0.0, texel.y)).rgb);
  s += texture(source, uv + texel).rgb + texture(source, uv - texel).rgb +
       texture(source, uv + vec2(texel.x, -texel.y)).rgb + texture(source, uv + vec2(-texel.x, texel.y)).rgb;
  return s / 16.0;
}

vec2 GradedBloomTexel(sampler2D source) {
  return 1.0 / vec2(textureSize(source, 0));
}

// 3: the working image, linear.
void ZelkPrefilter() {
  vec4 c = texture(_SourceTex, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(c.rgb * c.rgb, 1.0);
}

// 3-1: down to half size, clamped by Params.y, kept above the threshold Params.z with a soft knee of
// half-width Params.x * Params.z, weighed by Params.w:
// w = max(clamp(b - T + K, 0, 2K)^2 / 4K, b - T) / b, b the brightest channel.
void ZelkDownSampleAndTune() {
  vec3 c = min(GradedBloomBox(_SourceTex, VARYING_TEXCOORD0, 0.5 * GradedBloomTexel(_SourceTex)), vec3(Params.y));
  float b = max(c.r, max(c.g, c.b));
  float knee = max(Params.x * Params.z, 1e-5);
  float soft = clamp(b - Params.z + knee, 0.0, 2.0 * knee);
  float w = max(soft * soft / (4.0 * knee), b - Params.z) / max(b, 1e-5);
  FRAGMENT_COLOR = vec4(c * w * Params.w, 1.0);
}

// 3-2: the box, SourceTex_TexelSize.xy apart.
void ZelkDownSample() {
  FRAGMENT_COLOR = vec4(GradedBloomBox(_SourceTex, VARYING_TEXCOORD0, SourceTex_TexelSize.xy), 1.0);
}

// 3-3: the tent, SourceTex_TexelSize.xy apart.
void ZelkBlur() {
  FRAGMENT_COLOR = vec4(GradedBloomTent(_SourceTex, VARYING_TEXCOORD0, SourceTex_TexelSize.xy), 1.0);
}

// 4: the smaller level spread by the tent, plus this level.
void ZelkUpSample() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 low = GradedBloomTent(_SourceTexLowMip, uv, GradedBloomTexel(_SourceTexLowMip));
  FRAGMENT_COLOR = vec4(low + texture(_SourceTex, uv).rgb, 1.0);
}

// The strip look-up (Lut_Params = 1/width, 1/height, slices - 1, how much of the grade shows).
vec3 GradedBloomLookUp(vec3 colour) {
  vec3 c = clamp(colour, 0.0, 1.0);
  float slice = floor(c.b * Lut_Params.z);
  vec2 uv = vec2(c.r * Lut_Params.z * Lut_Params.x + 0.5 * Lut_Params.x + slice * Lut_Params.y,
                 c.g * Lut_Params.z * Lut_Params.y + 0.5 * Lut_Params.y);
  vec3 low = texture(_InternalLut, uv).rgb;
  vec3 high = texture(_InternalLut, uv + vec2(Lut_Params.y, 0.0)).rgb;
  vec3 graded = mix(low, high, c.b * Lut_Params.z - slice);
  return clamp(mix(colour, graded, Lut_Params.w), 0.0, 1.0);
}

// 7: the bloom (one tap in fast mode, Bloom_RGBM 1, else the tent) times Bloom_Params.x and tinted
// by Bloom_Params.yzw over the working image; graded in gamma space; then, while
// Vignette_Params2.z is 1, the vignette: d = |uv - centre| * intensity, raised to the roundness,
// f = clamp(1 - d.d, 0, 1), the colour mixed from Vignette_Params1.rgb towards itself by f.
void ZelkBloomLut() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 base = texture(_SourceTex, uv).rgb;
  vec3 bloom = Bloom_RGBM > 0.5 ? texture(_Bloom_Texture, uv).rgb
                                : GradedBloomTent(_Bloom_Texture, uv, GradedBloomTexel(_Bloom_Texture));
  vec3 c = base + bloom * Bloom_Params.x * Bloom_Params.yzw;
  vec3 graded = GradedBloomLookUp(sqrt(max(c, vec3(0.0))));
  c = graded * graded;
  if (Vignette_Params2.z > 0.5) {
    vec2 d = pow(clamp(abs(uv - Vignette_Params2.xy) * Vignette_Params1.w, 0.0, 1.0),
                 vec2(max(Vignette_Params2.w, 1e-3)));
    float f = clamp(1.0 - dot(d, d), 0.0, 1.0);
    c = mix(Vignette_Params1.rgb, c, f);
  }
  FRAGMENT_COLOR = vec4(c, 1.0);
}

// 8: the working image sampled at each output pixel's centre (SourceSize.xy the view), back to
// gamma while EnableLinear2Gamma is 1.
void ZelkFinal() {
  vec2 uv = (floor(VARYING_TEXCOORD0 * SourceSize.xy) + 0.5) / max(SourceSize.xy, vec2(1.0));
  vec3 c = max(texture(_SourceTex, uv).rgb, vec3(0.0));
  FRAGMENT_COLOR = vec4(EnableLinear2Gamma > 0.5 ? sqrt(c) : c, 1.0);
}
