// The skin-smoothing passes. Every pass draws a quad (or the face-mask mesh) straight in clip space;
// render-target images are read upright (the quads are made flipped).
#FRAGMENT
uniform sampler2D UNIFORM_INPUT_TEXTURE;
uniform sampler2D UNIFORM_FACEMASK_TEXTURE;
uniform sampler2D UNIFORM_BLUR_TEXTURE;
uniform sampler2D UNIFORM_VAR_SKIN_MASK_TEXTURE;
uniform float UNIFORM_FACE_NUM;
uniform float UNIFORM_MAX_DISTANCE;
uniform vec2 UNIFORM_PIXEL_BASE_OFFSET;
uniform vec2 UNIFORM_PIXEL_STRIDE;
uniform float UNIFORM_MAGNIFY_RATIO;
uniform float UNIFORM_MAX_RESR;
uniform float UNIFORM_MAX_RESG;
uniform float UNIFORM_MAX_RESB;
uniform float UNIFORM_MIN_RSG;
uniform float UNIFORM_MIN_RSB;
uniform vec3 UNIFORM_MEAN_COLOR;
uniform float UNIFORM_VARIANCE_TOLERANCE;
uniform float UNIFORM_SMOOTH_INTENSITY;

// The face mask: the mask image where the mesh lies (its red is the mask), while a face was found.
void FaceMask() {
  vec3 mask = texture(UNIFORM_INPUT_TEXTURE, VARYING_TEXCOORD0).rgb;
  FRAGMENT_COLOR = vec4(mask * step(0.5, UNIFORM_FACE_NUM), 1.0);
}

// One direction of the selective blur: five taps (the centre, then +-(base) and +-(base + stride)),
// each weighted 1 - (sum of its absolute channel differences from the centre) / UNIFORM_MAX_DISTANCE,
// clamped at 0; outside the face mask the centre stays.
void SelectiveBlur() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 centre = texture(UNIFORM_INPUT_TEXTURE, uv);
  vec3 sum = centre.rgb;
  float weights = 1.0;
  for (int i = 0; i < 2; ++i) {
    vec2 offset = UNIFORM_PIXEL_BASE_OFFSET + float(i) * UNIFORM_PIXEL_STRIDE;
    for (int side = -1; side <= 1; side += 2) {
      vec3 tap = texture(UNIFORM_INPUT_TEXTURE, uv + float(side) * offset).rgb;
      vec3 d = abs(tap - centre.rgb);
      float w = clamp(1.0 - (d.r + d.g + d.b) / max(UNIFORM_MAX_DISTANCE, 1e-4), 0.0, 1.0);
      sum += w * tap;
      weights += w;
    }
  }
  float inside = step(0.001, texture(UNIFORM_FACEMASK_TEXTURE, uv).r);
  FRAGMENT_COLOR = vec4(mix(centre.rgb, sum / weights, inside), 1.0);
}

// The skin map: red the variance of the input about the blurred picture (UNIFORM_MAGNIFY_RATIO times
// the mean squared channel difference, at most 1), green 1 where the input is skin: each channel
// within UNIFORM_MAX_RES* of the mean skin colour, red above green by UNIFORM_MIN_RSG and above blue
// by UNIFORM_MIN_RSB.
void HighpassSkin() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 c = texture(UNIFORM_INPUT_TEXTURE, uv).rgb;
  vec3 b = texture(UNIFORM_BLUR_TEXTURE, uv).rgb;
  vec3 d = abs(c - UNIFORM_MEAN_COLOR);
  float skin = step(d.r, UNIFORM_MAX_RESR) * step(d.g, UNIFORM_MAX_RESG) * step(d.b, UNIFORM_MAX_RESB) *
               step(UNIFORM_MIN_RSG, c.r - c.g) * step(UNIFORM_MIN_RSB, c.r - c.b);
  vec3 h = c - b;
  float variance = clamp(UNIFORM_MAGNIFY_RATIO * dot(h, h) / 3.0, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(variance, skin, 0.0, 1.0);
}

// One direction of the box blur: the mean of five taps (the centre, +-(base), +-(base + stride)).
void BoxBlur() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 sum = texture(UNIFORM_INPUT_TEXTURE, uv);
  for (int i = 0; i < 2; ++i) {
    vec2 offset = UNIFORM_PIXEL_BASE_OFFSET + float(i) * UNIFORM_PIXEL_STRIDE;
    sum += texture(UNIFORM_INPUT_TEXTURE, uv + offset) + texture(UNIFORM_INPUT_TEXTURE, uv - offset);
  }
  FRAGMENT_COLOR = vec4(sum.rgb / 5.0, 1.0);
}

// The blend: the input mixed towards the blurred picture by w = strength (0..1) x skin x face mask
// (0 without faces) x (1 - smoothstep(tolerance, 2 tolerance, variance)); the input's alpha kept.
void SkinSmoothBlend() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 c = texture(UNIFORM_INPUT_TEXTURE, uv);
  vec3 b = texture(UNIFORM_BLUR_TEXTURE, uv).rgb;
  vec4 map = texture(UNIFORM_VAR_SKIN_MASK_TEXTURE, uv);
  float face = UNIFORM_FACE_NUM > 0.5 ? texture(UNIFORM_FACEMASK_TEXTURE, uv).r : 0.0;
  float tolerance = max(UNIFORM_VARIANCE_TOLERANCE, 1e-4);
  float smoothness = 1.0 - smoothstep(tolerance, 2.0 * tolerance, map.r);
  float w = clamp(UNIFORM_SMOOTH_INTENSITY, 0.0, 1.0) * map.g * face * smoothness;
  FRAGMENT_COLOR = vec4(mix(c.rgb, b, w), c.a);
}
