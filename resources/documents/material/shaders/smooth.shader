// Fragment parts of the skin smoothing "smooth": the high pass, the skin test and the blend.
// Colours c in 0..1.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ORIGIN;
uniform sampler2D TEXTURE_BLUR;
uniform sampler2D TEXTURE_MASK;
uniform float UNIFORM_INTENSITY;

// The frame (TEXTURE_ORIGIN) minus its blur (TEXTURE_DIFFUSE), kept signed about 0.5 in rgb; alpha
// is the size of that detail, its largest channel |frame - blur| (which a blur of it keeps along
// edges, where the signed detail of the two sides would cancel).
void SmoothHighPass() {
  vec3 detail = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0).rgb - texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  vec3 size = abs(detail);
  FRAGMENT_COLOR = vec4(clamp(detail + 0.5, 0.0, 1.0), max(size.r, max(size.g, size.b)));
}

// 1 inside [low, high], falling to 0 over `soft` on either side (levels of 0..255).
float SkinRange(float value, float low, float high, float soft) {
  return smoothstep(low - soft, low + soft, value) * (1.0 - smoothstep(high - soft, high + soft, value));
}

// The skin mask of TEXTURE_DIFFUSE in every channel (alpha 1): Cb in 77..127 and Cr in 133..173 of
// full-range BT.601 YCbCr (in levels of 0..255), each softened over 4 levels either side.
void SkinDetect() {
  vec3 c = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb * 255.0;
  float cb = 128.0 - 0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b;
  float cr = 128.0 + 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b;
  float skin = SkinRange(cb, 77.0, 127.0, 4.0) * SkinRange(cr, 133.0, 173.0, 4.0);
  FRAGMENT_COLOR = vec4(vec3(skin), 1.0);
}

// The blurred high pass (TEXTURE_DIFFUSE): its rgb about 0.5 where the frame's detail was fine
// grain, its alpha the blurred size of the detail, small in grain and large near edges.
// smoothed = blur (TEXTURE_BLUR) + (rgb - 0.5): the grain gone, the detail that survives the blur
// kept; edge = smoothstep(0.05, 0.12, alpha). The frame (TEXTURE_ORIGIN) moves towards smoothed by
// UNIFORM_INTENSITY (clamped to 0..1) x the soft skin mask's red (TEXTURE_MASK) x (1 - edge); its
// alpha is kept.
void SmoothSkinBlend() {
  vec4 origin = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0);
  vec3 blurred = texture(TEXTURE_BLUR, VARYING_TEXCOORD0).rgb;
  vec4 detail = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float mask = texture(TEXTURE_MASK, VARYING_TEXCOORD0).r;
  float edge = smoothstep(0.05, 0.12, detail.a);
  float weight = clamp(UNIFORM_INTENSITY, 0.0, 1.0) * mask * (1.0 - edge);
  vec3 smoothed = clamp(blurred + detail.rgb - 0.5, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(mix(origin.rgb, smoothed, weight), origin.a);
}
