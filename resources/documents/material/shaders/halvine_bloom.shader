// Fragment parts of the bloom pyramids of advancedbloom and halvine_blur (docs/formats.md, "Blooms").
// TEXELSIZE is one texel of the pass's input; luminance is 0.2126 r + 0.7152 g + 0.0722 b.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_BLUR1;
uniform sampler2D TEXTURE_BLUR2;
uniform sampler2D TEXTURE_BLUR3;
uniform sampler2D TEXTURE_BLOOM;
uniform sampler2D TEXTURE_CURVE;
uniform vec2 TEXELSIZE;
uniform float BLOOM_THRESHOLD;
uniform vec2 BLUR_RADIUS;
uniform float GAMMA;
uniform vec2 MAXLUMINANCE;

float HalvineLuma(vec3 c) {
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// The mean of four taps a texel diagonally around the texel.
vec4 HalvineAround(vec2 uv) {
  return 0.25 * (texture(TEXTURE_DIFFUSE, uv + TEXELSIZE * vec2(1.0, 1.0)) +
                 texture(TEXTURE_DIFFUSE, uv + TEXELSIZE * vec2(-1.0, 1.0)) +
                 texture(TEXTURE_DIFFUSE, uv + TEXELSIZE * vec2(1.0, -1.0)) +
                 texture(TEXTURE_DIFFUSE, uv + TEXELSIZE * vec2(-1.0, -1.0)));
}

// The blur around the texel, kept where its luminance exceeds BLOOM_THRESHOLD (black elsewhere).
void HalvineBlurT() {
  vec3 c = HalvineAround(VARYING_TEXCOORD0).rgb;
  FRAGMENT_COLOR = vec4(HalvineLuma(c) > BLOOM_THRESHOLD ? c : vec3(0.0), 1.0);
}

// Nine taps along `axis` texels, BLUR_RADIUS.x texels apart, weighing exp(-i^2 / (2 (2 BLUR_RADIUS.y)^2)).
vec4 HalvineLine(vec2 axis) {
  float sigma = max(2.0 * BLUR_RADIUS.y, 0.01);
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = exp(-float(i * i) / (2.0 * sigma * sigma));
    sum += w * texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + float(i) * BLUR_RADIUS.x * axis * TEXELSIZE);
    total += w;
  }
  return sum / total;
}

void HalvineBlurH() {
  FRAGMENT_COLOR = HalvineLine(vec2(1.0, 0.0));
}

void HalvineBlurV() {
  FRAGMENT_COLOR = HalvineLine(vec2(0.0, 1.0));
}

void HalvineBlur() {
  FRAGMENT_COLOR = HalvineAround(VARYING_TEXCOORD0);
}

// The mean of the three levels.
void HalvineBloomCombine() {
  vec2 uv = VARYING_TEXCOORD0;
  FRAGMENT_COLOR = (texture(TEXTURE_BLUR1, uv) + texture(TEXTURE_BLUR2, uv) + texture(TEXTURE_BLUR3, uv)) / 3.0;
}

// Above MAXLUMINANCE.x the luminance eases towards MAXLUMINANCE.y.
vec3 HalvineCompress(vec3 c) {
  float l = HalvineLuma(c);
  float knee = MAXLUMINANCE.x, span = max(MAXLUMINANCE.y - MAXLUMINANCE.x, 1e-4);
  if (l <= knee) return c;
  float eased = knee + span * (1.0 - exp(-(l - knee) / span));
  return c * (eased / l);
}
