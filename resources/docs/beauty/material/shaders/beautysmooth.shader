// Fragment parts of the high-pass smoothing: a blur, the high-pass image and the blend.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ORIGIN;
uniform sampler2D TEXTURE_BLUR;
uniform sampler2D TEXTURE_MASK;
uniform vec2 GAUSSIAN_STEP;
uniform float UNIFORM_INTENSITY;

// A 5 x 5 Gaussian (weights exp(-(i^2 + j^2) / 2)) on taps half a GAUSSIAN_STEP apart, so the
// window reaches one step on either side.
void BeautyBlur() {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int j = -2; j <= 2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      float weight = exp(-float(i * i + j * j) / 2.0);
      sum += texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(float(i), float(j)) * GAUSSIAN_STEP * 0.5) * weight;
      total += weight;
    }
  }
  FRAGMENT_COLOR = sum / total;
}

// The size of the detail the blur took away, four times |TEXTURE_ORIGIN - TEXTURE_DIFFUSE| (kept
// unsigned: the signed detail of a step would average to nothing on the step itself).
void HighPass() {
  vec3 origin = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0).rgb;
  vec3 blurred = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  FRAGMENT_COLOR = vec4(clamp(abs(origin - blurred) * 4.0, 0.0, 1.0), 1.0);
}

// The blurred high pass (TEXTURE_DIFFUSE) is small where the detail is fine grain and large along
// edges. The picture moves towards the blur by UNIFORM_INTENSITY x the mask's red x (1 -
// smoothstep(0.16, 0.3, the largest channel of the blurred high pass)): grain is smoothed, edges
// are kept.
void SmoothBlend() {
  vec4 origin = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0);
  vec3 blurred = texture(TEXTURE_BLUR, VARYING_TEXCOORD0).rgb;
  vec3 detail = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  float edge = smoothstep(0.16, 0.3, max(detail.r, max(detail.g, detail.b)));
  float mask = texture(TEXTURE_MASK, VARYING_TEXCOORD0).r;
  float weight = clamp(UNIFORM_INTENSITY, 0.0, 1.0) * mask * (1.0 - edge);
  FRAGMENT_COLOR = vec4(mix(origin.rgb, blurred, weight), origin.a);
}
