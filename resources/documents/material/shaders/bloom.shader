// Fragment parts of the four-step blooms (docs/formats.md, "Blooms"). Luminance is 0.2126 r +
// 0.7152 g + 0.0722 b.
#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_GLOSSINESS;
uniform float BLOOM_MODE;
uniform vec3 BLOOM_COLOR;
uniform float LUMINANCE_THRESHOLD;
uniform float LUMINACE_THRESHOLD;
uniform vec2 GAUSSIAN_STEP;
uniform float SIGMA;
uniform vec2 COMBINE_WEIRHT;

float BloomLuma(vec3 c) {
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// The pixels of _MainTex at or above LUMINANCE_THRESHOLD: their own colour, or BLOOM_COLOR in mode 2
// (any other mode keeps the own colour); black elsewhere.
void LuminanceOriColor() {
  vec3 c = texture(_MainTex, VARYING_TEXCOORD0).rgb;
  bool bright = BloomLuma(c) >= LUMINANCE_THRESHOLD;
  bool painted = abs(BLOOM_MODE - 2.0) < 0.5;
  FRAGMENT_COLOR = vec4(bright ? (painted ? BLOOM_COLOR : c) : vec3(0.0), 1.0);
}

// The pixels of TEXTURE_DIFFUSE at or above LUMINACE_THRESHOLD in their own colour; black elsewhere.
void Luminance() {
  vec3 c = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  FRAGMENT_COLOR = vec4(BloomLuma(c) >= LUMINACE_THRESHOLD ? c : vec3(0.0), 1.0);
}

// A Gaussian of sigma SIGMA (taps) along GAUSSIAN_STEP: taps out to ceil(3 sigma), at most 16 each way.
void GaussBloom() {
  float sigma = max(SIGMA, 0.01);
  int reach = int(min(ceil(3.0 * sigma), 16.0));
  vec4 sum = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float total = 1.0;
  for (int i = 1; i <= reach; ++i) {
    float w = exp(-float(i * i) / (2.0 * sigma * sigma));
    sum += w * (texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + float(i) * GAUSSIAN_STEP) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - float(i) * GAUSSIAN_STEP));
    total += 2.0 * w;
  }
  FRAGMENT_COLOR = sum / total;
}

// The scene times COMBINE_WEIRHT.x plus the glow times COMBINE_WEIRHT.y; the scene's alpha.
void BloomCombine() {
  vec4 scene = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 glow = texture(TEXTURE_GLOSSINESS, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(scene.rgb * COMBINE_WEIRHT.x + glow.rgb * COMBINE_WEIRHT.y, scene.a);
}
