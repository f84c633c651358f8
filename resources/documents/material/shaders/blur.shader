// Fragment parts of the single-pass blurs. Every part reads TEXTURE_DIFFUSE (the median reads
// _MainTex) at VARYING_TEXCOORD0 and leaves its colour in FRAGMENT_COLOR.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D _MainTex;
uniform float BlUR_LENGTH;
uniform vec2 ANGLE;
uniform float SIGMA;
uniform vec2 TARGETSIZE;
uniform vec2 _MainSize;
uniform vec2 _Step;
uniform vec2 MOSAIC_SIZE;
uniform vec2 MOSAIC_CENTER;
uniform vec2 PIXEL_OFFSETS;
uniform vec2 UNIFORM_BLUR_CENTER;
uniform float UNIFORM_BLUR_SCALE;
uniform float POST_EFFECT_ALPHA;

// The mean of BlUR_LENGTH samples (at most 64) stepping by ANGLE from the pixel.
void DirectionalBlur() {
  int count = int(clamp(BlUR_LENGTH, 1.0, 64.0));
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 64; ++i) {
    if (i >= count) break;
    sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + ANGLE * float(i));
  }
  FRAGMENT_COLOR = sum / float(count);
}

// A square Gaussian kernel of SIGMA pixels, reaching two sigmas (at most 8 pixels) around the pixel.
void Gauss() {
  if (SIGMA <= 0.0) {
    FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
    return;
  }
  int radius = int(min(ceil(2.0 * SIGMA), 8.0));
  vec2 texel = 1.0 / max(TARGETSIZE, vec2(1.0));
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int y = -8; y <= 8; ++y) {
    for (int x = -8; x <= 8; ++x) {
      if (abs(x) > radius || abs(y) > radius) continue;
      float weight = exp(-float(x * x + y * y) / (2.0 * SIGMA * SIGMA));
      sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(float(x), float(y)) * texel) * weight;
      total += weight;
    }
  }
  FRAGMENT_COLOR = sum / total;
}

// The median of five samples spread over -_Step..+_Step pixels, channel by channel.
void MedianBlur() {
  vec2 step = _Step / max(_MainSize, vec2(1.0)) * 0.5;
  vec4 a = texture(_MainTex, VARYING_TEXCOORD0 - 2.0 * step);
  vec4 b = texture(_MainTex, VARYING_TEXCOORD0 - step);
  vec4 c = texture(_MainTex, VARYING_TEXCOORD0);
  vec4 d = texture(_MainTex, VARYING_TEXCOORD0 + step);
  vec4 e = texture(_MainTex, VARYING_TEXCOORD0 + 2.0 * step);
  // The median of five is the median of e and the two inner values of the pairs (a, b), (c, d).
  vec4 f = max(min(a, b), min(c, d));
  vec4 g = min(max(a, b), max(c, d));
  FRAGMENT_COLOR = max(min(e, f), min(max(e, f), g));
}

// Cells of MOSAIC_SIZE pixels whose grid passes through MOSAIC_CENTER (a fraction of the view),
// each showing the picture at its middle.
void Mosaic() {
  vec2 size = max(TARGETSIZE, vec2(1.0));
  vec2 cell = max(MOSAIC_SIZE, vec2(1.0));
  vec2 centre = MOSAIC_CENTER * size;
  vec2 pixel = VARYING_TEXCOORD0 * size;
  vec2 middle = (floor((pixel - centre) / cell) + 0.5) * cell + centre;
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, clamp(middle / size, vec2(0.0), vec2(1.0)));
}

// A 3x3 binomial filter (1 2 1 by 1 2 1, over 16) with PIXEL_OFFSETS one texel.
void Denoise() {
  vec4 sum = vec4(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      float weight = (x == 0 ? 2.0 : 1.0) * (y == 0 ? 2.0 : 1.0);
      sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(float(x), float(y)) * PIXEL_OFFSETS) * weight;
    }
  }
  FRAGMENT_COLOR = sum / 16.0;
}

// Sixteen samples towards UNIFORM_BLUR_CENTER, each UNIFORM_BLUR_SCALE of the distance nearer: the
// centre stays sharp, the blur grows with the distance from it.
void RadialBlur() {
  vec2 towards = UNIFORM_BLUR_CENTER - VARYING_TEXCOORD0;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 16; ++i)
    sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + towards * UNIFORM_BLUR_SCALE * float(i));
  vec4 s = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4((sum / 16.0).rgb, mix(s.a, 1.0, POST_EFFECT_ALPHA));
}
