// Fragment parts: the denoise filter's 3x3 smoothing of TEXTURE_DIFFUSE. UNIFORM_OFFSETS holds the
// nine neighbours' offsets in texture coordinates, the row above from left to right, then the centre
// row, then the row below; they are weighed by the binomial kernel (1 2 1, 2 4 2, 1 2 1) / 16.
// UNIFORM_WIDTH_OFFSET and UNIFORM_HEIGHT_OFFSET are one pixel across and down: the samples stay half a
// pixel inside the picture.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float UNIFORM_WIDTH_OFFSET;
uniform float UNIFORM_HEIGHT_OFFSET;
uniform vec2 UNIFORM_OFFSETS[9];

void DenoiseNine() {
  const float weights[9] = float[9](1.0, 2.0, 1.0, 2.0, 4.0, 2.0, 1.0, 2.0, 1.0);
  vec2 half_pixel = 0.5 * vec2(UNIFORM_WIDTH_OFFSET, UNIFORM_HEIGHT_OFFSET);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 9; ++i) {
    vec2 at = clamp(VARYING_TEXCOORD0 + UNIFORM_OFFSETS[i], half_pixel, vec2(1.0) - half_pixel);
    sum += texture(TEXTURE_DIFFUSE, at) * weights[i];
  }
  FRAGMENT_COLOR = sum / 16.0;
}
