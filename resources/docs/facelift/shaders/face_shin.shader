// The face-slimming module's warp (FaceShin), for any face-lift material that carries its slots: 30
// push lenses, each from a key point towards a direction point (UNIFORM_PTS: key.xy, direction.xy),
// with its push pair (FACEPARA), its radius factor (FACEPARARADIUS.x) and one of the two strengths
// of UNIFORM_FACECOEF, the first for mask 0 and the second for mask 1 (UNIFORM_PTS_MASK.x). Each lens
// moves its own key point by exactly what the lens gives there; between key points the moves are
// blended by the inverse fourth power of the distance within each lens's radius (so the nearest key
// points lead, as the landmark side fills between neighbours) and fade out within FACESHIN_FADE of
// the last key point, so that a contour landmark moves on the picture as on the landmark side.
// Needs lenses.shader before it.
#VERTEX
uniform vec2 UNIFORM_FACECOEF;
uniform vec4 UNIFORM_PTS[30];
uniform vec2 UNIFORM_PTS_MASK[30];
uniform vec2 FACEPARA[30];
uniform vec2 FACEPARARADIUS[30];

const float FACESHIN_FADE = 0.12;
const float FACESHIN_EPS = 0.002;

vec2 FaceShinDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_FACECOEF.x == 0.0 && UNIFORM_FACECOEF.y == 0.0) return vec2(0.0);
  vec2 sum = vec2(0.0);
  float weights = 0.0;
  for (int k = 0; k < 30; ++k) {
    vec4 pts = UNIFORM_PTS[k];
    float coef = UNIFORM_PTS_MASK[k].x > 0.5 ? UNIFORM_FACECOEF.y : UNIFORM_FACECOEF.x;
    LenLens lens = InitLen(pts.xy, pts.zw, FACEPARA[k], FACEPARARADIUS[k].x, facedir, coef, aspect);
    if (lens.radius <= LENS_EPS) continue;
    vec2 off = p - pts.xy;
    float d = length(vec2(off.x, off.y * aspect));
    if (d >= lens.radius) continue;
    float t = d / lens.radius;
    float reach = (1.0 - t * t) * (1.0 - t * t);
    float d2 = d * d + FACESHIN_EPS * FACESHIN_EPS;
    float w = reach / (d2 * d2);
    sum += w * LenDisplacement(lens, pts.xy, aspect);
    weights += w;
  }
  return sum / (weights + 1.0 / (FACESHIN_FADE * FACESHIN_FADE * FACESHIN_FADE * FACESHIN_FADE));
}
