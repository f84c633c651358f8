// The blend modes of the hair colour's blend mode: the picture s (the backdrop) and the colour b,
// both 0 to 1. Modes 1 to 21 by formula: 1 Normal (b), 2 Multiply, 3 Screen, 4 Hue, 5 Saturation,
// 6 Luminosity, 7 Color, 8 Blend (the mean of s and b), 9 Exclusion, 10 Hard_light, 11 Vivid_light,
// 12 Overlay, 13 Color_burn, 14 Color_dodge, 15 Soft_light, 16 Hard_mix, 17 Pin_light,
// 18 Linear_light, 19 Difference, 20 Linear_burn, 21 Subtract. Modes 22 to 27 read _LutMap, a
// 256 x 256 table of f(s, b) for one channel (s across, b down, top row first), each channel looked
// up on its own. Any other number is Normal.
#FRAGMENT
uniform sampler2D _LutMap;
uniform float BLEND_MODE;
uniform float BlendOpacity;

float HairSat(vec3 c) {
  return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b);
}

vec3 HairWithSat(vec3 c, float s) {
  float low = min(min(c.r, c.g), c.b), high = max(max(c.r, c.g), c.b);
  if (high - low < 1e-5) return vec3(0.0);
  return (c - low) * s / (high - low);
}

vec3 HairBurn(vec3 s, vec3 b) {
  return mix(1.0 - min(vec3(1.0), (1.0 - s) / max(b, 1e-5)), vec3(0.0), step(b, vec3(0.0)));
}

vec3 HairDodge(vec3 s, vec3 b) {
  return mix(min(vec3(1.0), s / max(1.0 - b, 1e-5)), vec3(1.0), step(vec3(1.0), b));
}

vec3 HairOverlayOf(vec3 s, vec3 b) {
  return mix(2.0 * s * b, 1.0 - 2.0 * (1.0 - s) * (1.0 - b), step(0.5, s));
}

vec3 HairSoftLightOf(vec3 s, vec3 b) {
  vec3 d = mix(sqrt(s), ((16.0 * s - 12.0) * s + 4.0) * s, step(s, vec3(0.25)));
  return mix(s - (1.0 - 2.0 * b) * s * (1.0 - s), s + (2.0 * b - 1.0) * (d - s), step(0.5, b));
}

vec3 HairVivid(vec3 s, vec3 b) {
  return mix(HairBurn(s, 2.0 * b), HairDodge(s, 2.0 * b - 1.0), step(0.5, b));
}

vec3 HairLutOf(vec3 s, vec3 b) {
  vec3 r;
  for (int i = 0; i < 3; ++i) r[i] = texture(_LutMap, vec2(s[i], b[i]) * (255.0 / 256.0) + 0.5 / 256.0).r;
  return r;
}

vec3 HairBlendOf(vec3 s, vec3 b, int m) {
  if (m == 2) return s * b;
  if (m == 3) return 1.0 - (1.0 - s) * (1.0 - b);
  if (m == 4) return HairWithLuma(HairWithSat(b, HairSat(s)), HairLuma(s));
  if (m == 5) return HairWithLuma(HairWithSat(s, HairSat(b)), HairLuma(s));
  if (m == 6) return HairWithLuma(s, HairLuma(b));
  if (m == 7) return HairWithLuma(b, HairLuma(s));
  if (m == 8) return 0.5 * (s + b);
  if (m == 9) return s + b - 2.0 * s * b;
  if (m == 10) return HairOverlayOf(b, s);
  if (m == 11) return clamp(HairVivid(s, b), 0.0, 1.0);
  if (m == 12) return HairOverlayOf(s, b);
  if (m == 13) return HairBurn(s, b);
  if (m == 14) return HairDodge(s, b);
  if (m == 15) return HairSoftLightOf(s, b);
  if (m == 16) return step(vec3(1.0), s + b);
  if (m == 17) return mix(min(s, 2.0 * b), max(s, 2.0 * b - 1.0), step(0.5, b));
  if (m == 18) return clamp(s + 2.0 * b - 1.0, 0.0, 1.0);
  if (m == 19) return abs(s - b);
  if (m == 20) return max(s + b - 1.0, 0.0);
  if (m == 21) return max(s - b, 0.0);
  if (m >= 22 && m <= 27) return HairLutOf(s, b);
  return b;
}

void HairBlend() {
  vec4 picture = HairPicture();
  vec3 blended = HairBlendOf(picture.rgb, HairSource(), int(floor(BLEND_MODE + 0.5)));
  float weight = clamp(BlendOpacity, 0.0, 1.0) * HairWeight();
  FRAGMENT_COLOR = vec4(mix(picture.rgb, clamp(blended, 0.0, 1.0), weight), 1.0);
}
