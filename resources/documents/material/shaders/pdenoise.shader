// Fragment parts: denoising by a 3x3 binomial filter (weights 1 2 1 by 1 2 1, over 16) of
// TEXTURE_DIFFUSE; DENOISE_STEP is one texel in texture coordinates.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 DENOISE_STEP;

void Denoise3x3() {
  vec4 sum = vec4(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      float weight = (x == 0 ? 2.0 : 1.0) * (y == 0 ? 2.0 : 1.0);
      sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(float(x), float(y)) * DENOISE_STEP) * weight;
    }
  }
  FRAGMENT_COLOR = sum / 16.0;
}
