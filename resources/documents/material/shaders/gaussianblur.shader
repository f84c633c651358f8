// Fragment parts: a 9-tap Gaussian along GAUSSIAN_STEP (the distance between taps in texture
// coordinates; (1/width, 0) blurs across, (0, 1/height) down). POST_EFFECT_ALPHA 1.0 writes an
// opaque result, 0.0 carries the blurred alpha.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 GAUSSIAN_STEP;
uniform float POST_EFFECT_ALPHA;

void GaussianBlur9() {
  const float weights[5] = float[5](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
  vec4 sum = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * weights[0];
  for (int i = 1; i < 5; ++i) {
    vec2 offset = GAUSSIAN_STEP * float(i);
    sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + offset) * weights[i];
    sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - offset) * weights[i];
  }
  FRAGMENT_COLOR = vec4(sum.rgb, mix(sum.a, 1.0, POST_EFFECT_ALPHA));
}
