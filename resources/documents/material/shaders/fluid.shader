// Fragment parts of the fluid effect "fluid" (docs/formats.md, "Fluid"). Signed quantities
// (velocity, pressure, curl, divergence) are stored as (v - FLOAT_MIN) / (FLOAT_MAX - FLOAT_MIN),
// image motion as 0.5 + 0.5 v, dye as a colour whose alpha is both its opacity and its youth (1 new,
// 0 gone). Neighbours lie TEXEL_SIZE apart; velocities count texels per unit of TIME_STEP.
#FRAGMENT
uniform sampler2D LAST_FRAME;
uniform sampler2D CUR_FRAME;
uniform sampler2D MOTION_VECTOR;
uniform sampler2D FORCE_TARGET;
uniform sampler2D CUR_COLOR;
uniform sampler2D DYE_MASK;
uniform sampler2D VELOCITY;
uniform sampler2D CURL;
uniform sampler2D PRESSURE;
uniform sampler2D DIVERGENCE;
uniform sampler2D ADVECT_SOURCE;
uniform sampler2D COLOR;
uniform sampler2D DISPLAY_MASK;
uniform vec2 TEXEL_SIZE;
uniform float FLOAT_MIN;
uniform float FLOAT_MAX;
uniform float MV_FORCE_SCALE;
uniform vec2 WIND_FIELD;
uniform float COLOR_MODE;
uniform vec3 FLUID_COLOR;
uniform float MASK_VALID;
uniform float INVERT_MASK;
uniform float DYE_DIFFICULTY;
uniform float CURL_CONFIG;
uniform float TIME_STEP;
uniform float PRESSURE_CONFIG;
uniform float VEL_FLOAT_MIN;
uniform float VEL_FLOAT_MAX;
uniform float SRC_FLOAT_MIN;
uniform float SRC_FLOAT_MAX;
uniform float SRC_MULTI_PHASE;
uniform vec3 SRC_PHASE_1;
uniform vec3 SRC_PHASE_2;
uniform vec3 SRC_PHASE_3;
uniform float DISSIPATION;
uniform float BLEND_MODE;

float FluidDecode(float e) { return e * (FLOAT_MAX - FLOAT_MIN) + FLOAT_MIN; }
vec2 FluidDecode2(vec2 e) { return e * (FLOAT_MAX - FLOAT_MIN) + FLOAT_MIN; }
float FluidEncode(float v) { return (v - FLOAT_MIN) / (FLOAT_MAX - FLOAT_MIN); }
vec2 FluidEncode2(vec2 v) { return (v - FLOAT_MIN) / (FLOAT_MAX - FLOAT_MIN); }
vec2 FluidVelocity(vec2 uv) { return FluidDecode2(texture(VELOCITY, uv).xy); }
float FluidPressure(vec2 uv) { return FluidDecode(texture(PRESSURE, uv).x); }
float FluidLuma(sampler2D picture, vec2 uv) { return dot(texture(picture, uv).rgb, vec3(0.299, 0.587, 0.114)); }
// A mask's weight at uv: 1 without a mask; the red channel, or its complement when inverted.
float FluidMask(sampler2D mask, vec2 uv) {
  if (MASK_VALID <= 0.0) return 1.0;
  float m = texture(mask, uv).r;
  return INVERT_MASK > 0.0 ? 1.0 - m : m;
}

// The normal flow between the frames: v = -It grad(I) / (|grad(I)|^2 + 0.01), in texels per frame,
// with I the mean luminance of the two frames and It their difference, clamped to [-1, 1].
void FluidMotionVector() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 dx = vec2(TEXEL_SIZE.x, 0.0), dy = vec2(0.0, TEXEL_SIZE.y);
  float gx = 0.25 * (FluidLuma(CUR_FRAME, uv + dx) - FluidLuma(CUR_FRAME, uv - dx) +
                     FluidLuma(LAST_FRAME, uv + dx) - FluidLuma(LAST_FRAME, uv - dx));
  float gy = 0.25 * (FluidLuma(CUR_FRAME, uv + dy) - FluidLuma(CUR_FRAME, uv - dy) +
                     FluidLuma(LAST_FRAME, uv + dy) - FluidLuma(LAST_FRAME, uv - dy));
  float it = FluidLuma(CUR_FRAME, uv) - FluidLuma(LAST_FRAME, uv);
  vec2 grad = vec2(gx, gy);
  vec2 v = clamp(-it * grad / (dot(grad, grad) + 0.01), -1.0, 1.0);
  FRAGMENT_COLOR = vec4(0.5 + 0.5 * v, 0.0, 1.0);
}

// The velocity plus MV_FORCE_SCALE times the motion plus the wind.
void FluidExternalForce() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 motion = texture(MOTION_VECTOR, uv).xy * 2.0 - 1.0;
  vec2 v = FluidDecode2(texture(FORCE_TARGET, uv).xy) + MV_FORCE_SCALE * motion + WIND_FIELD;
  FRAGMENT_COLOR = vec4(FluidEncode2(v), 0.0, 1.0);
}

// New dye where the motion's length m passes the difficulty d: onset a = clamp((m - d) / 0.2, 0, 1),
// times the start mask; its colour FLUID_COLOR (COLOR_MODE 0) or the frame's (1), laid over the dye
// by a, the dye's alpha renewed to at least a.
void FluidDyeColor() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 dye = texture(CUR_COLOR, uv);
  float m = length(texture(MOTION_VECTOR, uv).xy * 2.0 - 1.0);
  float a = clamp((m - DYE_DIFFICULTY) / 0.2, 0.0, 1.0) * FluidMask(DYE_MASK, uv);
  vec3 colour = COLOR_MODE > 0.5 ? texture(CUR_FRAME, uv).rgb : FLUID_COLOR;
  FRAGMENT_COLOR = vec4(mix(dye.rgb, colour, a), max(dye.a, a));
}

// The curl of the velocity, 0.5 ((R.y - L.y) - (T.x - B.x)).
void FluidCurl() {
  vec2 uv = VARYING_TEXCOORD0;
  float l = FluidVelocity(uv - vec2(TEXEL_SIZE.x, 0.0)).y, r = FluidVelocity(uv + vec2(TEXEL_SIZE.x, 0.0)).y;
  float b = FluidVelocity(uv - vec2(0.0, TEXEL_SIZE.y)).x, t = FluidVelocity(uv + vec2(0.0, TEXEL_SIZE.y)).x;
  FRAGMENT_COLOR = vec4(FluidEncode(0.5 * ((r - l) - (t - b))), 0.0, 0.0, 1.0);
}

float FluidCurlAt(vec2 uv) { return FluidDecode(texture(CURL, uv).x); }

// Vorticity confinement: the unit gradient of |curl| turned a quarter, times CURL_CONFIG and the
// curl here, added over TIME_STEP.
void FluidVorticity() {
  vec2 uv = VARYING_TEXCOORD0;
  float l = FluidCurlAt(uv - vec2(TEXEL_SIZE.x, 0.0)), r = FluidCurlAt(uv + vec2(TEXEL_SIZE.x, 0.0));
  float b = FluidCurlAt(uv - vec2(0.0, TEXEL_SIZE.y)), t = FluidCurlAt(uv + vec2(0.0, TEXEL_SIZE.y));
  float c = FluidCurlAt(uv);
  vec2 force = 0.5 * vec2(abs(t) - abs(b), abs(r) - abs(l));
  force = force / (length(force) + 0.0001) * CURL_CONFIG * c * vec2(1.0, -1.0);
  vec2 v = FluidVelocity(uv) + force * TIME_STEP;
  FRAGMENT_COLOR = vec4(FluidEncode2(v), 0.0, 1.0);
}

// The divergence of the velocity, 0.5 ((R.x - L.x) + (T.y - B.y)).
void FluidDivergence() {
  vec2 uv = VARYING_TEXCOORD0;
  float l = FluidVelocity(uv - vec2(TEXEL_SIZE.x, 0.0)).x, r = FluidVelocity(uv + vec2(TEXEL_SIZE.x, 0.0)).x;
  float b = FluidVelocity(uv - vec2(0.0, TEXEL_SIZE.y)).y, t = FluidVelocity(uv + vec2(0.0, TEXEL_SIZE.y)).y;
  FRAGMENT_COLOR = vec4(FluidEncode(0.5 * ((r - l) + (t - b))), 0.0, 0.0, 1.0);
}

// The carried pressure times PRESSURE_CONFIG.
void FluidClearPressure() {
  float p = FluidPressure(VARYING_TEXCOORD0) * PRESSURE_CONFIG;
  FRAGMENT_COLOR = vec4(FluidEncode(p), FluidEncode(p), 0.0, 1.0);
}

// One Jacobi step of lap(p) = div: p = (L + R + B + T - div) / 4.
void FluidPressureStep() {
  vec2 uv = VARYING_TEXCOORD0;
  float l = FluidPressure(uv - vec2(TEXEL_SIZE.x, 0.0)), r = FluidPressure(uv + vec2(TEXEL_SIZE.x, 0.0));
  float b = FluidPressure(uv - vec2(0.0, TEXEL_SIZE.y)), t = FluidPressure(uv + vec2(0.0, TEXEL_SIZE.y));
  float div = FluidDecode(texture(DIVERGENCE, uv).x);
  float p = 0.25 * (l + r + b + t - div);
  FRAGMENT_COLOR = vec4(FluidEncode(p), FluidEncode(p), 0.0, 1.0);
}

// The velocity minus the pressure's gradient, 0.5 (R - L, T - B).
void FluidPressureForce() {
  vec2 uv = VARYING_TEXCOORD0;
  float l = FluidPressure(uv - vec2(TEXEL_SIZE.x, 0.0)), r = FluidPressure(uv + vec2(TEXEL_SIZE.x, 0.0));
  float b = FluidPressure(uv - vec2(0.0, TEXEL_SIZE.y)), t = FluidPressure(uv + vec2(0.0, TEXEL_SIZE.y));
  vec2 v = FluidVelocity(uv) - 0.5 * vec2(r - l, t - b);
  FRAGMENT_COLOR = vec4(FluidEncode2(v), 0.0, 1.0);
}

// Semi-Lagrangian advection: the source at uv - TIME_STEP v TEXEL_SIZE, faded by
// 1 / (1 + DISSIPATION TIME_STEP). A signed source (SRC_FLOAT_MIN < 0, the velocity) fades its two
// components; a colour source fades its alpha, and with SRC_MULTI_PHASE its colour follows its age
// 1 - alpha from SRC_PHASE_1 (new) through SRC_PHASE_2 (half) to SRC_PHASE_3 (gone).
void FluidAdvection() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 v = texture(VELOCITY, uv).xy * (VEL_FLOAT_MAX - VEL_FLOAT_MIN) + VEL_FLOAT_MIN;
  vec4 s = texture(ADVECT_SOURCE, uv - TIME_STEP * v * TEXEL_SIZE);
  float decay = 1.0 / (1.0 + DISSIPATION * TIME_STEP);
  if (SRC_FLOAT_MIN < 0.0) {
    vec2 carried = (s.xy * (SRC_FLOAT_MAX - SRC_FLOAT_MIN) + SRC_FLOAT_MIN) * decay;
    FRAGMENT_COLOR = vec4((carried - SRC_FLOAT_MIN) / (SRC_FLOAT_MAX - SRC_FLOAT_MIN), 0.0, 1.0);
    return;
  }
  float alpha = s.a * decay;
  vec3 colour = s.rgb;
  if (SRC_MULTI_PHASE > 0.5) {
    float age = 1.0 - alpha;
    colour = age < 0.5 ? mix(SRC_PHASE_1, SRC_PHASE_2, age * 2.0) : mix(SRC_PHASE_2, SRC_PHASE_3, age * 2.0 - 1.0);
  }
  FRAGMENT_COLOR = vec4(colour, alpha);
}

void FluidCopy() {
  FRAGMENT_COLOR = texture(CUR_FRAME, VARYING_TEXCOORD0);
}

// The dye c over the frame s by BLEND_MODE, its alpha kept: 1 Normal c, 2 Add min(c + s, 1),
// 3 Lighten max(c, s), 4 Multiply c s, 5 Overlay (s < 0.5: 2 c s, else 1 - 2 (1 - c)(1 - s)),
// 6 Screen 1 - (1 - c)(1 - s), 7 Lighter the one of c and s with the larger luminance.
void FluidBlend() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 dye = texture(COLOR, uv);
  vec3 c = dye.rgb, s = texture(CUR_FRAME, uv).rgb;
  int mode = int(BLEND_MODE + 0.5);
  vec3 r = c;
  if (mode == 2) {
    r = min(c + s, vec3(1.0));
  } else if (mode == 3) {
    r = max(c, s);
  } else if (mode == 4) {
    r = c * s;
  } else if (mode == 5) {
    r = mix(2.0 * c * s, 1.0 - 2.0 * (1.0 - c) * (1.0 - s), step(0.5, s));
  } else if (mode == 6) {
    r = 1.0 - (1.0 - c) * (1.0 - s);
  } else if (mode == 7) {
    vec3 w = vec3(0.299, 0.587, 0.114);
    r = dot(c, w) >= dot(s, w) ? c : s;
  }
  FRAGMENT_COLOR = vec4(r, dye.a);
}

// The dye by its alpha, within the display mask (the blend keeps the target's alpha).
void FluidDisplay() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 dye = texture(COLOR, uv);
  FRAGMENT_COLOR = vec4(dye.rgb, dye.a * FluidMask(DISPLAY_MASK, uv));
}
