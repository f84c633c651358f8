// The micro-shaping face lift on the GPU: up to three faces, each warped by the same adjustments that
// move its landmarks on the processor side (src/facelift/micro_shaping_rules.h), in the same order.
//
// Face slimming and eye enlargement are fields over the whole picture, the formulas of their
// landmark rules applied to any point. The other adjustments move chosen landmarks straight towards
// a target by at most a radius; the picture's move near them blends those landmarks' moves by
// inverse squared distance, each weighted by its own fall-off to nothing at its radius, so at every
// such landmark it is exactly the landmark's move. Each vertex samples the picture at the point that
// this forward move takes to the vertex (a few fixed-point steps of the inverse).
//
// The landmarks come as key points, two to an entry of UNIFORM_MICRO_KEYS (40 entries a face, in the
// order of micro_shaping::kWarpKeys); UNIFORM_FACES_RATE gives each face its own
// (face slimming x rate, narrow face x rate, yaw, 0). Points are relative coordinates (x from -1 to 1,
// y up); the eye push measures with the y difference times UNIFORM_RATIOASPECT.
#VERTEX
uniform float UNIFORM_RATIOASPECT;
uniform float UNIFORM_FACESNUM;
uniform vec4 UNIFORM_MICRO_KEYS[120];
uniform vec4 UNIFORM_FACES_RATE[3];
uniform vec2 UNIFORM_EYE_LARGE;
uniform vec2 UNIFORM_CANTHUS_OPEN;
uniform vec2 UNIFORM_CANTHUS_ANGLE;
uniform float UNIFORM_CHIN_LENG;
uniform float UNIFORM_NOSE_NARROW;
uniform float UNIFORM_NOSE_LENG;
uniform float UNIFORM_EYE_DIS;
uniform float UNIFORM_MOUTH;
uniform float UNIFORM_PHILTRUM_LENG;

const int MICRO_STEPS = 5;
const float MICRO_EPS = 0.0000001;
// Key indices: contour positions 1-33 are keys 0-32; the others below.
const int K_CHIN = 16, K_LEFT_CHEEK = 9, K_RIGHT_CHEEK = 23, K_LEFT_JAW = 13, K_RIGHT_JAW = 19;
const int K_LEFT_EYE = 51, K_RIGHT_EYE = 52, K_BRIDGE = 53, K_NOSE = 56, K_NOSE_BASE = 59;
const int K_MOUTH = 66, K_MOUTH_RIGHT = 72, K_LIP_UP = 69, K_LIP_LOW = 75, K_INNER_UP = 78, K_INNER_LOW = 79;

vec2 Key(int f, int k) {
  int entry = k / 2;
  vec4 v = UNIFORM_MICRO_KEYS[f * 40 + entry];
  return k - entry * 2 == 0 ? v.xy : v.zw;
}

// faceStretch: from o towards t, at most r long, fading to nothing at r from o.
vec2 Stretch(vec2 p, vec2 o, vec2 t, float r) {
  vec2 d = t - o;
  float l = length(d);
  if (!(l > 0.0) || !(r > 0.0)) return vec2(0.0);
  d *= min(l, r) / l;
  return d * clamp(1.0 - length(p - o) / r, 0.0, 1.0);
}

// One landmark's clamped move towards t, added to the blend at x.
void AddMove(inout vec4 blend, vec2 x, vec2 p, vec2 t, float r) {
  if (!(r > 0.0)) return;
  vec2 d = t - p;
  float l = length(d);
  if (l > r) d *= r / l;
  float dist = length(x - p);
  float w = clamp(1.0 - dist / r, 0.0, 1.0);
  if (w <= 0.0) return;
  float u = w / (dist * dist + MICRO_EPS);
  blend += vec4(u * d, u, w);
}

vec2 Blended(vec4 blend) {
  return blend.z > 0.0 ? blend.xy / blend.z * min(1.0, blend.w) : vec2(0.0);
}

vec2 Slim(vec2 x, int f, float c, float width) {
  float s = 1.0 - 0.1 * c;
  vec2 n = Key(f, K_NOSE);
  vec2 a = Key(f, K_LEFT_CHEEK);
  x += Stretch(x, a, n + (a - n) * s, width);
  a = Key(f, K_RIGHT_CHEEK);
  x += Stretch(x, a, n + (a - n) * s, width);
  vec2 centre = n + (Key(f, K_CHIN) - n) * 0.7;
  a = Key(f, K_LEFT_JAW);
  x += Stretch(x, a, centre + (a - centre) * s, 1.2 * width);
  a = Key(f, K_RIGHT_JAW);
  x += Stretch(x, a, centre + (a - centre) * s, 1.2 * width);
  return x;
}

vec2 EyePush(vec2 x, vec2 centre, float r, float c, float aspect) {
  vec2 d = x - centre;
  float dist = length(vec2(d.x, d.y * aspect));
  if (!(r > 0.0) || dist > r) return x;
  return x + d * (1.0 - pow(max(dist / r, 0.000001), c));
}

vec2 Rotated(vec2 p, vec2 e, float a) {
  vec2 d = p - e;
  return vec2(d.x * cos(a) - d.y * sin(a), d.x * sin(a) + d.y * cos(a)) + e;
}

// Where face f's adjustments move x.
vec2 FaceForward(vec2 x, int f, float aspect) {
  vec4 rates = UNIFORM_FACES_RATE[f];
  float width = length(Key(f, K_LEFT_EYE) - Key(f, K_RIGHT_EYE));
  float r = 0.2 * width;
  if (rates.x >= 0.01) x = Slim(x, f, rates.x, width);
  float eye = UNIFORM_EYE_LARGE.x;
  if (eye > 0.001) {
    float er = 0.33 * length(Key(f, K_MOUTH) - Key(f, K_MOUTH_RIGHT));
    x = EyePush(EyePush(x, Key(f, K_LEFT_EYE), er, eye, aspect), Key(f, K_RIGHT_EYE), er, eye, aspect);
  }
  vec2 n = Key(f, K_NOSE);
  if (rates.y >= 0.01) {
    vec4 blend = vec4(0.0);
    float s = 1.0 - 0.02 * rates.y;
    for (int k = 2; k <= 30; ++k) {
      if (k > 12 && k < 20) continue;
      vec2 p = Key(f, k);
      AddMove(blend, x, p, n + (p - n) * s, r);
    }
    x += Blended(blend);
  }
  float chin = UNIFORM_CHIN_LENG;
  if (abs(chin) > 0.001) {
    vec4 blend = vec4(0.0);
    float s = 1.0 + 0.025 * chin;
    vec2 tip = Key(f, K_CHIN), lip = Key(f, K_LIP_LOW);
    vec2 shift = (lip + (tip - lip) * s - tip) * s;
    for (int j = 0; j < 4; ++j) {
      float weight = 0.25 * float(j + 1);
      vec2 left = Key(f, 12 + j), right = Key(f, 20 - j);
      AddMove(blend, x, left, left + shift * weight, r);
      AddMove(blend, x, right, right + shift * weight, r);
    }
    AddMove(blend, x, tip, lip + (tip - lip) * s, r);
    x += Blended(blend);
  }
  if (UNIFORM_NOSE_NARROW > 0.001) {
    vec4 blend = vec4(0.0);
    float s = 1.0 - 0.1 * UNIFORM_NOSE_NARROW;
    for (int j = 0; j < 3; ++j) {
      int ka = j == 0 ? 62 : (j == 1 ? 64 : 57);
      int kb = j == 0 ? 63 : (j == 1 ? 65 : 61);
      vec2 a = Key(f, ka), b = Key(f, kb), m = (a + b) * 0.5;
      AddMove(blend, x, a, m + (a - m) * s, r);
      AddMove(blend, x, b, m + (b - m) * s, r);
    }
    x += Blended(blend);
  }
  if (abs(UNIFORM_NOSE_LENG) > 0.01) {
    vec4 blend = vec4(0.0);
    vec2 offset = (Key(f, K_CHIN) - n) * 0.01 * UNIFORM_NOSE_LENG;
    for (int k = 53; k <= 65; ++k) {
      vec2 p = Key(f, k);
      AddMove(blend, x, p, p + offset, r);
    }
    x += Blended(blend);
  }
  if (UNIFORM_CANTHUS_OPEN.x > 0.001) {
    vec4 blend = vec4(0.0);
    float s = 1.0 - 0.03 * UNIFORM_CANTHUS_OPEN.x;
    vec2 bridge = Key(f, K_BRIDGE);
    for (int j = 0; j < 2; ++j) {
      vec2 p = Key(f, j == 0 ? 36 : 39);
      AddMove(blend, x, p, bridge + (p - bridge) * s, r);
    }
    x += Blended(blend);
  }
  float angle = UNIFORM_CANTHUS_ANGLE.x;
  if (abs(angle) > 0.01) {
    vec4 blend = vec4(0.0);
    vec2 le = Key(f, K_LEFT_EYE), re = Key(f, K_RIGHT_EYE);
    for (int j = 0; j < 8; ++j) {
      int kl = j < 6 ? 33 + j : 39 + j;  // positions 53-58, 73, 74
      int kr = j < 6 ? 39 + j : 42 + j;  // positions 59-64, 76, 77
      vec2 pl = Key(f, kl), pr = Key(f, kr);
      AddMove(blend, x, pl, Rotated(pl, le, angle), 0.1 * width);
      AddMove(blend, x, pr, Rotated(pr, re, -angle), 0.1 * width);
    }
    x += Blended(blend);
  }
  if (abs(UNIFORM_EYE_DIS) >= 0.01) {
    vec4 blend = vec4(0.0);
    vec2 le = Key(f, K_LEFT_EYE), re = Key(f, K_RIGHT_EYE), m = (le + re) * 0.5;
    vec2 dl = (m - le) * 0.01 * UNIFORM_EYE_DIS, dr = (m - re) * 0.01 * UNIFORM_EYE_DIS;
    for (int j = 0; j < 10; ++j) {
      int kl = j < 6 ? 33 + j : (j < 9 ? 39 + j : K_LEFT_EYE);   // 53-58, 73-75, 105
      int kr = j < 6 ? 39 + j : (j < 9 ? 42 + j : K_RIGHT_EYE);  // 59-64, 76-78, 106
      vec2 pl = Key(f, kl), pr = Key(f, kr);
      AddMove(blend, x, pl, pl + dl, r);
      AddMove(blend, x, pr, pr + dr, r);
    }
    x += Blended(blend);
  }
  if (abs(UNIFORM_MOUTH) >= 0.01) {
    vec4 blend = vec4(0.0);
    vec2 q = (Key(f, K_INNER_UP) + Key(f, K_INNER_LOW)) * 0.5;
    float s = 1.0 - 0.1 * UNIFORM_MOUTH;
    for (int k = 66; k <= 77; ++k) {
      vec2 p = Key(f, k);
      AddMove(blend, x, p, q + (p - q) * s, r);
    }
    x += Blended(blend);
  }
  if (abs(UNIFORM_PHILTRUM_LENG) >= 0.01) {
    vec4 blend = vec4(0.0);
    vec2 offset = (Key(f, K_NOSE_BASE) - Key(f, K_LIP_UP)) * 0.01 * UNIFORM_PHILTRUM_LENG;
    for (int k = 66; k <= 77; ++k) {
      vec2 p = Key(f, k);
      AddMove(blend, x, p, p + offset, r);
    }
    x += Blended(blend);
  }
  return x;
}

vec2 MicroForward(vec2 p, float aspect) {
  vec2 q = p;
  for (int f = 0; f < 3; ++f) {
    if (float(f) >= UNIFORM_FACESNUM - 0.5) break;
    q += FaceForward(p, f, aspect) - p;
  }
  return q;
}

void MicroShapingVertex() {
  vec2 q = ATTRIBUTE_POSITION.xy;
  gl_Position = vec4(q, 0.0, 1.0);
  float aspect = UNIFORM_RATIOASPECT > 0.0 ? UNIFORM_RATIOASPECT : 1.0;
  vec2 s = q;
  if (UNIFORM_FACESNUM > 0.5) {
    for (int i = 0; i < MICRO_STEPS; ++i) s = q - (MicroForward(s, aspect) - s);
  }
  VARYING_TEXCOORD0 = s * 0.5 + 0.5;
  VARYING_COLOR0 = vec4(1.0);
}
