// The single-pass face lift on the GPU: up to three faces, each with two eye lenses and the face
// lenses of its 33 contour points and 4 nose wings, the same formulas as the landmark side
// (src/facelift/single_pass_lift.h).
//
// On the landmark side each contour and nose point moves by its own lens only (towards its target by
// a x delta), and the eye points by the two eye lenses. The picture follows that: the face's move at
// a point is the mean of the face lenses' moves there weighted by inverse squared distance to each
// lens's point (with five still anchors at the nose bridge, nose tip, nose base and eye centres), so
// at every lens point it is exactly that lens's move and it fades to nothing beyond the lenses'
// radii; the eye lenses scale round the eye centres. Each vertex samples the picture at the point
// that this forward move takes to the vertex (a few fixed-point steps of the inverse).
//
// Points are relative coordinates (x from -1 to 1, y up); distances that decide whether a point lies
// inside a lens take the y difference times UNIFORM_RATIOASPECT (height over width).
#VERTEX
uniform float UNIFORM_RATIOASPECT;
uniform float UNIFORM_FACESNUM;
uniform float UNIFORM_SCALERATIO;
uniform vec2 UNIFORM_LEFT_EYE[3];
uniform vec2 UNIFORM_RIGHT_EYE[3];
uniform vec2 UNIFORM_RADIUS[3];
uniform vec2 UNIFORM_LEFT_PTS[48];   // landmarks 0-15 of each face
uniform vec2 UNIFORM_RIGHT_PTS[48];  // landmarks 32 down to 17
uniform vec2 UNIFORM_NOSE[21];       // landmarks 45, 80, 81, 82, 83, 49, 43
uniform vec2 UNIFORM_CHIN[3];        // landmark 16
uniform vec2 FACEONEPARA[9];         // contour (radius, delta)
uniform vec2 FACETWOPARA[7];         // chin (radius, delta)
uniform vec2 UNIFORM_FACES_COEF[3];  // (face strength, chin strength) of each face, its rate applied
uniform vec4 UNIFORM_LIFT_REACH[6];  // each face's box of lens points, then (largest radius, 0, 0, 0)

const int LIFT_STEPS = 4;
const float LIFT_WEIGHT_EPS = 0.000001;

float LiftDistance(vec2 a, vec2 b, float aspect) {
  vec2 d = a - b;
  d.y *= aspect;
  return length(d);
}

// Contour point k (0-32) of face f.
vec2 ContourPoint(int f, int k) {
  if (k < 16) return UNIFORM_LEFT_PTS[f * 16 + k];
  if (k == 16) return UNIFORM_CHIN[f];
  return UNIFORM_RIGHT_PTS[f * 16 + 32 - k];
}

// The move of the face lens (src towards dst, radius R, shift delta) at p.
vec2 FaceLensMove(vec2 p, vec2 src, vec2 dst, float R, float delta, float aspect) {
  float r = LiftDistance(p, src, aspect);
  vec2 towards = src - dst;
  float l = length(towards);
  if (r > R || l < LENS_EPS) return vec2(0.0);
  float w = R * R - r * r;
  float denominator = w + (r - delta) * (r - delta);
  if (!(denominator > 0.0)) return vec2(0.0);
  float a = w / denominator;
  return -a * a * delta * towards / l;
}

// Accumulates one lens point's weighted move.
void AddLens(inout vec3 sum, vec2 p, vec2 src, vec2 move, float aspect) {
  float d = LiftDistance(p, src, aspect);
  float weight = 1.0 / (d * d + LIFT_WEIGHT_EPS);
  sum += vec3(move * weight, weight);
}

void AddFaceLens(inout vec3 sum, vec2 p, vec2 src, vec2 dst, float R, float delta, float aspect) {
  AddLens(sum, p, src, FaceLensMove(p, src, dst, R, delta, aspect), aspect);
}

// The face lenses' move of face f at p.
vec2 FaceMove(int f, vec2 p, float aspect) {
  vec2 strengths = UNIFORM_FACES_COEF[f];
  float face = strengths.x, chin = strengths.y;
  vec2 noseTip = UNIFORM_NOSE[f * 7 + 6];
  vec3 sum = vec3(0.0);
  for (int j = 0; j < 9; ++j) {
    vec2 param = FACEONEPARA[j];
    AddFaceLens(sum, p, ContourPoint(f, j), noseTip, param.x, param.y * face * 1.2, aspect);
    AddFaceLens(sum, p, ContourPoint(f, 32 - j), noseTip, param.x, param.y * face * 1.2, aspect);
  }
  for (int j = 0; j < 7; ++j) {
    vec2 param = FACETWOPARA[j];
    int left = 9 + j, right = 23 - j;
    AddFaceLens(sum, p, ContourPoint(f, left), ContourPoint(f, 38 - left), param.x, param.y * chin * 2.3, aspect);
    AddFaceLens(sum, p, ContourPoint(f, right), ContourPoint(f, 26 - right), param.x, param.y * chin * 2.3,
                aspect);
  }
  AddFaceLens(sum, p, ContourPoint(f, 16), noseTip, 0.396, 0.0198 * chin * 1.2, aspect);
  vec2 n1 = UNIFORM_NOSE[f * 7 + 1], n2 = UNIFORM_NOSE[f * 7 + 2];
  vec2 n3 = UNIFORM_NOSE[f * 7 + 3], n4 = UNIFORM_NOSE[f * 7 + 4];
  float d3 = length(n3 - n4);
  float noseR = 0.72 * d3, noseDelta = 0.054 * d3 * face * 1.1;
  AddFaceLens(sum, p, n1, n2, noseR, noseDelta, aspect);
  AddFaceLens(sum, p, n2, n1, noseR, noseDelta, aspect);
  AddFaceLens(sum, p, n3, n4, noseR, noseDelta, aspect);
  AddFaceLens(sum, p, n4, n3, noseR, noseDelta, aspect);
  AddLens(sum, p, UNIFORM_NOSE[f * 7], vec2(0.0), aspect);
  AddLens(sum, p, UNIFORM_NOSE[f * 7 + 5], vec2(0.0), aspect);
  AddLens(sum, p, noseTip, vec2(0.0), aspect);
  AddLens(sum, p, UNIFORM_LEFT_EYE[f], vec2(0.0), aspect);
  AddLens(sum, p, UNIFORM_RIGHT_EYE[f], vec2(0.0), aspect);
  return sum.xy / sum.z;
}

// The eye lens: within R of c, p moves to c + (1 + k (r / R - 1)^2) (p - c).
vec2 EyeLens(vec2 p, vec2 c, float R, float k, float aspect) {
  if (!(R > 0.0)) return p;
  float r = LiftDistance(p, c, aspect);
  if (r > R) return p;
  float t = r / R - 1.0;
  return c + (1.0 + k * t * t) * (p - c);
}

// A box round everything the lenses of face f reach: the box of the points they sit on grown by
// their largest radius (the y side by the aspect as distances take it), both from
// UNIFORM_LIFT_REACH. Outside it no lens of the face moves a point, so the face's move there is
// nothing at all and need not be summed.
vec4 LiftReach(int f, float aspect) {
  vec4 points = UNIFORM_LIFT_REACH[f * 2];
  float reach = UNIFORM_LIFT_REACH[f * 2 + 1].x;
  vec2 margin = vec2(reach, reach / aspect) * 1.001 + 0.0001;
  return vec4(points.xy - margin, points.zw + margin);
}

bool Outside(vec2 p, vec4 box) {
  return p.x < box.x || p.y < box.y || p.x > box.z || p.y > box.w;
}

// Where the lift moves p to: the eye lenses, then the face lenses of every face.
vec2 LiftForward(vec2 p, float aspect, vec4 reach[3]) {
  vec2 q = p;
  for (int f = 0; f < 3; ++f) {
    if (float(f) >= UNIFORM_FACESNUM - 0.5) break;
    if (Outside(p, reach[f])) continue;
    vec2 radius = UNIFORM_RADIUS[f];
    vec2 eyes = EyeLens(EyeLens(p, UNIFORM_LEFT_EYE[f], radius.x, UNIFORM_SCALERATIO, aspect), UNIFORM_RIGHT_EYE[f],
                        radius.y, UNIFORM_SCALERATIO, aspect);
    q += eyes - p + FaceMove(f, p, aspect);
  }
  return q;
}

void BiggerEyesVertex() {
  vec2 q = ATTRIBUTE_POSITION.xy;
  gl_Position = vec4(q, 0.0, 1.0);
  float aspect = UNIFORM_RATIOASPECT > 0.0 ? UNIFORM_RATIOASPECT : 1.0;
  vec2 s = q;
  if (UNIFORM_FACESNUM > 0.5) {
    vec4 reach[3];
    for (int f = 0; f < 3; ++f)
      reach[f] = float(f) < UNIFORM_FACESNUM - 0.5 ? LiftReach(f, aspect) : vec4(0.0);
    for (int i = 0; i < LIFT_STEPS; ++i) s = q - (LiftForward(s, aspect, reach) - s);
  }
  VARYING_TEXCOORD0 = s * 0.5 + 0.5;
  VARYING_COLOR0 = vec4(1.0);
}
