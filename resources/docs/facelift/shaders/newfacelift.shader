// The five-coefficient face lift's grid (biggereyesnew.material). Each vertex of the half-unit grid
// stands at UNIFORM_ZOOMSCALE x (x, y, 1), which covers the face's padded window, and samples the
// input there plus the summed displacement of the eye lenses, the face lenses and the nose and mouth
// modules, the same warp the landmark side applies to the landmarks.
//
// Face lenses (UNIFORM_FACE_PTS: source.xy, target.xy; FACEPARA: radius, strength): each moves its
// own source landmark towards its target by (R^2 / (R^2 + s^2))^2 s, with the strength s of its
// group: the nine upper contour entries times UNIFORM_FACECOEF x 1.2, the seven lower ones (sent
// with their strength x 1.1) times UNIFORM_CHINCOEF x 2.3, the two nose-wing entries (sent scaled by
// 3 x the nose width) times UNIFORM_FACECOEF x 1.1 at a third, the chin at radius 0.396 with 0.0198
// x UNIFORM_CHINCOEF x 1.2. Between the landmarks the moves are blended by inverse squared distance
// within each lens's radius, and they fade to nothing within about FACE_FADE of the last landmark, so
// that every landmark's own point moves by its own lens alone, as on the landmark side.
#VERTEX
uniform mat3 UNIFORM_ZOOMSCALE;
uniform float UNIFORM_RATIOASPECT;
uniform vec2 UNIFORM_LEFT_EYE;
uniform vec2 UNIFORM_RIGHT_EYE;
uniform vec2 UNIFORM_RADIUS;
uniform float UNIFORM_SCALERATIO;
uniform float UNIFORM_FACECOEF;
uniform float UNIFORM_CHINCOEF;
uniform vec4 UNIFORM_FACE_PTS[37];
uniform vec2 FACEPARA[19];

const float FACE_FADE = 0.12;
const float FACE_EPS = 0.002;

// Radius and strength of face point k (0 to 36).
vec2 FaceLensOf(int k) {
  if (k < 18) return vec2(FACEPARA[k / 2].x, FACEPARA[k / 2].y * UNIFORM_FACECOEF * 1.2);
  if (k < 32) return vec2(FACEPARA[9 + (k - 18) / 2].x, FACEPARA[9 + (k - 18) / 2].y / 1.1 * UNIFORM_CHINCOEF * 2.3);
  if (k < 36) return vec2(FACEPARA[16 + (k - 32) / 2].x, FACEPARA[16 + (k - 32) / 2].y * UNIFORM_FACECOEF * 1.1) / 3.0;
  return vec2(0.396, 0.0198 * UNIFORM_CHINCOEF * 1.2);
}

vec2 FaceLensDisplacement(vec2 p, float aspect) {
  vec2 sum = vec2(0.0);
  float weights = 0.0;
  for (int k = 0; k < 37; ++k) {
    vec4 pts = UNIFORM_FACE_PTS[k];
    vec2 lens = FaceLensOf(k);
    vec2 away = pts.xy - pts.zw;
    float along = length(away);
    if (lens.x <= 0.0 || along < LENS_EPS) continue;
    vec2 off = p - pts.xy;
    float d = length(vec2(off.x, off.y * aspect));
    if (d >= lens.x) continue;
    float t = d / lens.x;
    float reach = (1.0 - t * t) * (1.0 - t * t);
    float w = reach / (d * d + FACE_EPS * FACE_EPS);
    float r2 = lens.x * lens.x;
    float share = r2 / (r2 + lens.y * lens.y);
    sum += w * share * share * lens.y * (away / along);
    weights += w;
  }
  return sum / (weights + 1.0 / (FACE_FADE * FACE_FADE));
}

vec2 EyeDisplacement(vec2 p, float aspect) {
  if (UNIFORM_SCALERATIO == 0.0) return vec2(0.0);
  return ScaleWarp(p, UNIFORM_LEFT_EYE, UNIFORM_RADIUS.x, UNIFORM_SCALERATIO, aspect) - p +
         ScaleWarp(p, UNIFORM_RIGHT_EYE, UNIFORM_RADIUS.y, UNIFORM_SCALERATIO, aspect) - p;
}

// Where a relative point lies on the chain's textures (targets drawn by the engine, v up).
vec2 ChainTexcoord(vec2 q) {
  return (q + 1.0) * 0.5;
}

void NewFaceLiftVertex() {
  vec2 p = (UNIFORM_ZOOMSCALE * vec3(ATTRIBUTE_POSITION.xy, 1.0)).xy;
  gl_Position = vec4(p, 0.0, 1.0);
  float aspect = UNIFORM_RATIOASPECT;
  vec2 facedir = FaceDirection(UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE, aspect);
  vec2 d = FaceLensDisplacement(p, aspect) + EyeDisplacement(p, aspect) + NoseShinDisplacement(p, facedir, aspect) +
           MouthScaleDisplacement(p, facedir, aspect);
  VARYING_TEXCOORD0 = ChainTexcoord(p + d);
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
