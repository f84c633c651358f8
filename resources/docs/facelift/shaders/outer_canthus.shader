// The outer-canthus module's warp (OuterCanthus), for any face-lift material that carries its slots:
// 6 push lenses (two key rows and the midpoint row, one per eye) from each picture point towards its
// direction point (UNIFORM_OUTERCANTHUS_PTS: point.xy, direction.xy), with the push pair
// OUTERCANTHUS_PARAM (x negated, y times -5, as the landmark side's lenses), the radius factor
// OUTERCANTHUS_PARAMRADIUS.x and the strength x rate UNIFORM_OUTERCANTHUS_COEF times
// UNIFORM_OUTERCANTHUS_FALLOFF, blended between the points as the lens library's key-point blending
// does. UNIFORM_OUTERCANTHUS_REF is received and unused. Needs lenses.shader before it.
#VERTEX
uniform vec4 UNIFORM_OUTERCANTHUS_PTS[6];
uniform float UNIFORM_OUTERCANTHUS_COEF;
uniform float UNIFORM_OUTERCANTHUS_FALLOFF;
uniform vec2 UNIFORM_OUTERCANTHUS_REF[2];
uniform vec2 OUTERCANTHUS_PARAM[6];
uniform vec2 OUTERCANTHUS_PARAMRADIUS[6];

vec2 OuterCanthusDisplacement(vec2 p, vec2 facedir, float aspect) {
  float coef = UNIFORM_OUTERCANTHUS_COEF * UNIFORM_OUTERCANTHUS_FALLOFF;
  if (coef == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 6; ++k) {
    vec4 pts = UNIFORM_OUTERCANTHUS_PTS[k];
    vec2 param = vec2(-OUTERCANTHUS_PARAM[k].x, -5.0 * OUTERCANTHUS_PARAM[k].y);
    AddKeyLens(blend, InitLen(pts.xy, pts.zw, param, OUTERCANTHUS_PARAMRADIUS[k].x, facedir, coef, aspect), pts.xy,
               p, aspect);
  }
  return BlendedMove(blend);
}
