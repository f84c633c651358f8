// Fragment parts of the contour band: a mask grown (or shrunk) by a radius, the band between two
// such masks, and the band softened and given a glow.
#FRAGMENT
uniform sampler2D CONTOUR_MASK;
uniform sampler2D CONTOUR_BAND;
uniform vec2 CONTOUR_TEXEL;
uniform vec4 CONTOUR_STEPS;
uniform float CONTOUR_SMOOTH;

// The mask's coverage (its red channel) through a smooth step as wide as CONTOUR_SMOOTH (0 hard, 1
// the whole range).
float ContourMaskAt(vec2 uv) {
  float m = texture(CONTOUR_MASK, uv).r;
  float half_width = 0.5 * clamp(CONTOUR_SMOOTH, 0.0, 1.0);
  return half_width > 0.0 ? smoothstep(0.5 - half_width, 0.5 + half_width, m) : step(0.5, m);
}

// The mask grown by `radius` pixels (shrunk for a negative radius): the largest (smallest) coverage
// on two rings of sixteen samples and at the centre.
float ContourGrown(vec2 uv, float radius) {
  float grown = ContourMaskAt(uv);
  if (abs(radius) < 0.25) return grown;
  for (int ring = 1; ring <= 2; ++ring) {
    float r = abs(radius) * float(ring) * 0.5;
    for (int i = 0; i < 16; ++i) {
      float a = float(i) * 0.39269908;
      float m = ContourMaskAt(uv + vec2(cos(a), sin(a)) * r * CONTOUR_TEXEL);
      grown = radius > 0.0 ? max(grown, m) : min(grown, m);
    }
  }
  return grown;
}

// The band between the mask grown by CONTOUR_STEPS.x and grown by CONTOUR_STEPS.y.
void ContourBand() {
  float band = abs(ContourGrown(VARYING_TEXCOORD0, CONTOUR_STEPS.x) - ContourGrown(VARYING_TEXCOORD0, CONTOUR_STEPS.y));
  FRAGMENT_COLOR = vec4(band);
}

// The band averaged over a ring of CONTOUR_STEPS.z pixels (when above 0), plus half the band's
// largest value on a ring of CONTOUR_STEPS.w pixels (when above 0) where the band is not.
void ContourFeatherGlow() {
  vec2 uv = VARYING_TEXCOORD0;
  float band = texture(CONTOUR_BAND, uv).r;
  if (CONTOUR_STEPS.z > 0.0) {
    float sum = band;
    for (int i = 0; i < 16; ++i) {
      float a = float(i) * 0.39269908;
      sum += texture(CONTOUR_BAND, uv + vec2(cos(a), sin(a)) * CONTOUR_STEPS.z * CONTOUR_TEXEL).r;
      sum += texture(CONTOUR_BAND, uv + vec2(cos(a), sin(a)) * 0.5 * CONTOUR_STEPS.z * CONTOUR_TEXEL).r;
    }
    band = sum / 33.0;
  }
  float glow = 0.0;
  if (CONTOUR_STEPS.w > 0.0) {
    for (int ring = 1; ring <= 2; ++ring)
      for (int i = 0; i < 16; ++i) {
        float a = float(i) * 0.39269908;
        vec2 at = uv + vec2(cos(a), sin(a)) * CONTOUR_STEPS.w * float(ring) * 0.5 * CONTOUR_TEXEL;
        glow = max(glow, texture(CONTOUR_BAND, at).r * (ring == 1 ? 0.5 : 0.25));
      }
  }
  float v = clamp(band + glow * (1.0 - band), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(v);
}

// The mask texture as it is (the contour's mask pass).
uniform sampler2D TEXTURE_MASK;

void ContourAlphaMask() {
  FRAGMENT_COLOR = texture(TEXTURE_MASK, VARYING_TEXCOORD0);
}
