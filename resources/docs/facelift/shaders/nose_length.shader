// The nose-length module's warp (NoseLength), for any face-lift material that carries its slots: 9
// push lenses on the nose's key points, all towards one direction point (UNIFORM_NOSELENGTH_PTS:
// key.xy, direction.xy), with the push pair NOSELENGTH_PARAM, the radius factor
// NOSELENGTH_PARAMRADIUS.x and the strength UNIFORM_NOSELENGTH_COEF (no fade), blended between key
// points as the lens library's key-point blending does. Needs lenses.shader before it.
#VERTEX
uniform vec4 UNIFORM_NOSELENGTH_PTS[9];
uniform float UNIFORM_NOSELENGTH_COEF;
uniform vec2 NOSELENGTH_PARAM[9];
uniform vec2 NOSELENGTH_PARAMRADIUS[9];

vec2 NoseLengthDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_NOSELENGTH_COEF == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 9; ++k) {
    vec4 pts = UNIFORM_NOSELENGTH_PTS[k];
    AddKeyLens(blend,
               InitLen(pts.xy, pts.zw, NOSELENGTH_PARAM[k], NOSELENGTH_PARAMRADIUS[k].x, facedir,
                       UNIFORM_NOSELENGTH_COEF, aspect),
               pts.xy, p, aspect);
  }
  return BlendedMove(blend);
}
