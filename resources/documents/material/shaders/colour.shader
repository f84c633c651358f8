// Fragment parts of the colour effects (docs/formats.md, "Tone and colour effects"): hue, saturation
// and lightness in 0..1 (hue a fraction of a turn, red at 0).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float POST_EFFECT_ALPHA;
uniform float HSLADJ_HUE;
uniform float HSLADJ_SAT;
uniform float HSLADJ_LUM;
uniform float THRESHOLD;
uniform vec2 TARGETSIZE;
uniform vec3 SOURCE_COLOR;
uniform vec3 TARGET_COLOR;
uniform float REPLACE_MODE;
uniform float HUV;
uniform float SATURATION;
uniform float LIGHTNESS;
uniform float SHOW_MASK;
uniform vec3 RGB_MAT;
uniform vec3 COLOR_DARK;
uniform vec3 COLOR_MIDDLE;
uniform vec3 COLOR_LIGHT;
uniform float BLEND_FACTOR;

vec3 RgbToHsl(vec3 c) {
  float high = max(c.r, max(c.g, c.b));
  float low = min(c.r, min(c.g, c.b));
  float l = (high + low) * 0.5;
  float d = high - low;
  if (d < 0.00001) return vec3(0.0, 0.0, l);
  float s = d / (1.0 - abs(2.0 * l - 1.0));
  float h;
  if (high == c.r)
    h = mod((c.g - c.b) / d, 6.0);
  else if (high == c.g)
    h = (c.b - c.r) / d + 2.0;
  else
    h = (c.r - c.g) / d + 4.0;
  return vec3(h / 6.0, clamp(s, 0.0, 1.0), l);
}

vec3 HslToRgb(vec3 hsl) {
  vec3 k = mod(vec3(0.0, 8.0, 4.0) + hsl.x * 12.0, 12.0);
  float a = hsl.y * min(hsl.z, 1.0 - hsl.z);
  return hsl.z - a * clamp(min(k - 3.0, 9.0 - k), -1.0, 1.0);
}

// Hue turned by HSLADJ_HUE, saturation and lightness offset by HSLADJ_SAT and HSLADJ_LUM.
void HslAdjust() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 hsl = RgbToHsl(clamp(source.rgb, 0.0, 1.0));
  hsl.x = fract(hsl.x + HSLADJ_HUE);
  hsl.y = clamp(hsl.y + HSLADJ_SAT, 0.0, 1.0);
  hsl.z = clamp(hsl.z + HSLADJ_LUM, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(HslToRgb(hsl), source.a);
}

// 1 within limit - soft, falling linearly to 0 at the limit.
float Within(float distance, float limit, float soft) {
  float edge = max(soft, 0.00001);
  return clamp((limit - distance) / edge, 0.0, 1.0);
}

// How close a colour is to SOURCE_COLOR: by hue (circular distance against HUV), and in the modes
// 2 and 4 by lightness (against LIGHTNESS), 3 and 4 by saturation (against SATURATION); THRESHOLD is
// the soft edge as a fraction of each limit.
float ChangeMask(vec3 hsl, vec3 sourceHsl) {
  float dh = abs(hsl.x - sourceHsl.x);
  dh = min(dh, 1.0 - dh);
  float mask = Within(dh, HUV, HUV * THRESHOLD);
  int mode = int(REPLACE_MODE + 0.5);
  if (mode == 2 || mode == 4) mask *= Within(abs(hsl.z - sourceHsl.z), LIGHTNESS, LIGHTNESS * THRESHOLD);
  if (mode == 3 || mode == 4) mask *= Within(abs(hsl.y - sourceHsl.y), SATURATION, SATURATION * THRESHOLD);
  return mask;
}

// Colours near SOURCE_COLOR take TARGET_COLOR's hue and are shifted in saturation and lightness by
// the target's difference from the source, so the source colour itself becomes the target.
void ColorChange() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 hsl = RgbToHsl(clamp(source.rgb, 0.0, 1.0));
  vec3 from = RgbToHsl(clamp(SOURCE_COLOR, 0.0, 1.0));
  vec3 to = RgbToHsl(clamp(TARGET_COLOR, 0.0, 1.0));
  float mask = ChangeMask(hsl, from);
  vec3 changed = HslToRgb(vec3(to.x, clamp(hsl.y + to.y - from.y, 0.0, 1.0), clamp(hsl.z + to.z - from.z, 0.0, 1.0)));
  vec3 colour = mix(source.rgb, changed, mask);
  FRAGMENT_COLOR = vec4(SHOW_MASK > 0.5 ? vec3(mask) : colour, source.a);
}

// The matte: the colour weighted by RGB_MAT, into alpha; the colour is kept.
void ImageMatting() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(source.rgb, clamp(dot(source.rgb, RGB_MAT), 0.0, 1.0));
}

// Luminance from COLOR_DARK (0) through COLOR_MIDDLE (0.5) to COLOR_LIGHT (1), mixed with the picture
// by BLEND_FACTOR.
void Tunes() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float l = clamp(dot(source.rgb, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
  vec3 toned = l < 0.5 ? mix(COLOR_DARK, COLOR_MIDDLE, l * 2.0) : mix(COLOR_MIDDLE, COLOR_LIGHT, l * 2.0 - 1.0);
  FRAGMENT_COLOR = vec4(mix(source.rgb, toned, BLEND_FACTOR), mix(source.a, 1.0, POST_EFFECT_ALPHA));
}
