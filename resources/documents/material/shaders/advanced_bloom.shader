// Fragment parts of the up-sampling bloom "advancedbloom_upSample" (docs/formats.md, "Blooms").
// TEXELSIZE is one texel of the pass's input (TEXTURE_DIFFUSE) at its nominal size.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_SRC_A;
uniform vec2 TEXELSIZE;
uniform float BLOOM_THRESHOLD;
uniform float SOFT_THRESHOLD;
uniform float BLOOM_INTENSITY;
uniform float _SampleScale;

// The mean of four taps a texel diagonally around the texel (a box over 4 x 4 texels).
vec3 AdvancedBloomBox(vec2 uv, vec2 step) {
  return 0.25 * (texture(TEXTURE_DIFFUSE, uv + step * vec2(-1.0, -1.0)).rgb +
                 texture(TEXTURE_DIFFUSE, uv + step * vec2(1.0, -1.0)).rgb +
                 texture(TEXTURE_DIFFUSE, uv + step * vec2(-1.0, 1.0)).rgb +
                 texture(TEXTURE_DIFFUSE, uv + step * vec2(1.0, 1.0)).rgb);
}

// The 3 x 3 tent (1 2 1 / 2 4 2 / 1 2 1, over 16) with taps `step` apart.
vec3 AdvancedBloomTent(vec2 uv, vec2 step) {
  vec3 sum = 4.0 * texture(TEXTURE_DIFFUSE, uv).rgb;
  sum += 2.0 * (texture(TEXTURE_DIFFUSE, uv + step * vec2(1.0, 0.0)).rgb +
                texture(TEXTURE_DIFFUSE, uv - step * vec2(1.0, 0.0)).rgb +
                texture(TEXTURE_DIFFUSE, uv + step * vec2(0.0, 1.0)).rgb +
                texture(TEXTURE_DIFFUSE, uv - step * vec2(0.0, 1.0)).rgb);
  sum += texture(TEXTURE_DIFFUSE, uv + step * vec2(1.0, 1.0)).rgb +
         texture(TEXTURE_DIFFUSE, uv + step * vec2(-1.0, 1.0)).rgb +
         texture(TEXTURE_DIFFUSE, uv + step * vec2(1.0, -1.0)).rgb +
         texture(TEXTURE_DIFFUSE, uv + step * vec2(-1.0, -1.0)).rgb;
  return sum / 16.0;
}

// The box of the scene, weighed by its brightness b (the largest channel) against the threshold T
// with a quadratic knee of half-width K = SOFT_THRESHOLD * T / 2:
// w = max(clamp(b - T + K, 0, 2K)^2 / 4K, b - T) / b.
void AdvancedBloomPrefilter() {
  vec3 c = AdvancedBloomBox(VARYING_TEXCOORD0, TEXELSIZE);
  float b = max(c.r, max(c.g, c.b));
  float knee = max(0.5 * SOFT_THRESHOLD * BLOOM_THRESHOLD, 1e-5);
  float soft = clamp(b - BLOOM_THRESHOLD + knee, 0.0, 2.0 * knee);
  float w = max(soft * soft / (4.0 * knee), b - BLOOM_THRESHOLD) / max(b, 1e-5);
  FRAGMENT_COLOR = vec4(c * w, 1.0);
}

void AdvancedBloomDownSample() {
  FRAGMENT_COLOR = vec4(AdvancedBloomBox(VARYING_TEXCOORD0, TEXELSIZE), 1.0);
}

// The smallest level spread by the tent, its taps _SampleScale texels apart.
void AdvancedBloomUpSample() {
  FRAGMENT_COLOR = vec4(AdvancedBloomTent(VARYING_TEXCOORD0, _SampleScale * TEXELSIZE), 1.0);
}

// The level above, spread by the tent a texel apart, plus the down chain's image of this level.
void AdvancedBloomUpSampleAccumulate() {
  vec2 uv = VARYING_TEXCOORD0;
  FRAGMENT_COLOR = vec4(AdvancedBloomTent(uv, TEXELSIZE) + texture(TEXTURE_SRC_A, uv).rgb, 1.0);
}

// The scene plus the bloom weighed by BLOOM_INTENSITY.
void AdvancedBloomAccumulation() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 scene = texture(TEXTURE_DIFFUSE, uv);
  FRAGMENT_COLOR = vec4(scene.rgb + BLOOM_INTENSITY * texture(TEXTURE_SRC_A, uv).rgb, scene.a);
}
