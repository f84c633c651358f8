// The inner-canthus module's warp (InnerCanthus), for any face-lift material that carries its slots:
// one push lens from the picture point towards the target (UNIFORM_INNERCANTHUS_PTS: point.xy,
// target.xy) with the push pair INNERCANTHUS_PARAM (x negated, as the landmark side's lens), the
// radius factor INNERCANTHUS_PARAMRADIUS.x and the strength x rate UNIFORM_INNERCANTHUS_COEF.
// Needs lenses.shader before it.
#VERTEX
uniform vec4 UNIFORM_INNERCANTHUS_PTS[1];
uniform float UNIFORM_INNERCANTHUS_COEF;
uniform vec2 INNERCANTHUS_PARAM[1];
uniform vec2 INNERCANTHUS_PARAMRADIUS[1];

vec2 InnerCanthusDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_INNERCANTHUS_COEF == 0.0) return vec2(0.0);
  vec2 param = vec2(-INNERCANTHUS_PARAM[0].x, INNERCANTHUS_PARAM[0].y);
  return LenWarp(p, UNIFORM_INNERCANTHUS_PTS[0], vec3(param, INNERCANTHUS_PARAMRADIUS[0].x), facedir,
                 UNIFORM_INNERCANTHUS_COEF, aspect);
}
