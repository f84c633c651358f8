// The older quad face lift on the GPU, per fragment: up to three faces, each with its two eye lenses
// and the face lenses of its 22 contour landmarks, the formulas of the landmark side
// (src/facelift/quad_face_lift.h).
//
// On the landmark side each contour landmark moves towards the nose tip by its own lens, whose radius
// and shift grow with the landmark's distance from the nose tip (radius 0.72 and shift 0.04 of that
// distance times UNIFORM_COEF), and the eye points by the two eye lenses (ratio 0.5). The picture
// follows: the contour's move at a point is the mean of the contour lenses' moves there weighted by
// inverse squared distance to each lens's landmark, so at every landmark it is exactly that
// landmark's move, and nothing beyond every radius. Each fragment samples the picture at the point
// that this forward move takes to it (a few fixed-point steps of the inverse).
#FRAGMENT
uniform float UNIFORM_RATIOASPECT;
uniform float UNIFORM_FACESNUM;
uniform float UNIFORM_COEF;
uniform vec2 UNIFORM_LEFT_EYE[3];
uniform vec2 UNIFORM_RIGHT_EYE[3];
uniform vec2 UNIFORM_RADIUS[3];
uniform vec2 UNIFORM_LEFT_PTS[33];   // landmarks 5-15 of each face
uniform vec2 UNIFORM_RIGHT_PTS[33];  // landmarks 27 down to 17
uniform vec2 UNIFORM_NOSE[3];        // landmark 46
uniform sampler2D TEXTURE_DIFFUSE;

const int QUAD_LIFT_STEPS = 4;
const float QUAD_LIFT_EPS = 0.000001;

float QuadLiftDistance(vec2 a, vec2 b, float aspect) {
  vec2 d = a - b;
  d.y *= aspect;
  return length(d);
}

vec2 QuadEyeLens(vec2 p, vec2 c, float R, float aspect) {
  if (!(R > 0.0)) return p;
  float r = QuadLiftDistance(p, c, aspect);
  if (r >= R) return p;
  float t = r / R - 1.0;
  return c + (1.0 + 0.5 * t * t) * (p - c);
}

// The face lens of landmark src towards dst at p, with its radius and shift from their distance.
void AddContourLens(inout vec3 sum, vec2 p, vec2 src, vec2 dst, float aspect) {
  vec2 towards = src - dst;
  float l = length(towards);
  float k = l * UNIFORM_COEF;
  float R = 0.72 * k, delta = 0.04 * k;
  float r = QuadLiftDistance(p, src, aspect);
  vec2 move = vec2(0.0);
  if (l > QUAD_LIFT_EPS && r < R) {
    float w = R * R - r * r;
    float a = w / (w + (r - delta) * (r - delta));
    move = -a * a * delta * towards / l;
  }
  float weight = 1.0 / (r * r + QUAD_LIFT_EPS);
  sum += vec3(move * weight, weight);
}

vec2 QuadLiftForward(vec2 p, float aspect) {
  vec2 q = p;
  for (int f = 0; f < 3; ++f) {
    if (float(f) >= UNIFORM_FACESNUM - 0.5) break;
    vec2 radius = UNIFORM_RADIUS[f];
    vec2 eyes = QuadEyeLens(QuadEyeLens(p, UNIFORM_LEFT_EYE[f], radius.x, aspect), UNIFORM_RIGHT_EYE[f], radius.y,
                            aspect);
    vec3 sum = vec3(0.0);
    vec2 nose = UNIFORM_NOSE[f];
    for (int j = 0; j < 11; ++j) {
      AddContourLens(sum, p, UNIFORM_LEFT_PTS[f * 11 + j], nose, aspect);
      AddContourLens(sum, p, UNIFORM_RIGHT_PTS[f * 11 + j], nose, aspect);
    }
    q += eyes - p + sum.xy / sum.z;
  }
  return q;
}

// The quad is not flipped: its texture coordinate runs down the screen. The camera picture is stored
// bottom row first, as layer inputs are.
void QuadLiftSample() {
  vec2 q = vec2(VARYING_TEXCOORD0.x * 2.0 - 1.0, 1.0 - VARYING_TEXCOORD0.y * 2.0);
  float aspect = UNIFORM_RATIOASPECT > 0.0 ? UNIFORM_RATIOASPECT : 1.0;
  vec2 s = q;
  if (UNIFORM_FACESNUM > 0.5 && UNIFORM_COEF >= 0.0) {
    for (int i = 0; i < QUAD_LIFT_STEPS; ++i) s = q - (QuadLiftForward(s, aspect) - s);
  }
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, s * 0.5 + 0.5);
}
