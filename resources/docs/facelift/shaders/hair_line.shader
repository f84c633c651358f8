// The hairline module's warp (HairLine), for any face-lift material that carries its slots: 9 push
// lenses on forehead points, each towards its direction landmark (HAIRLINEPOINTS: point.xy,
// direction.xy), with its push pair (HAIRLINEPARA), radius factor (HAIRLINEPARARADIUS.x) and the
// strength x rate UNIFORM_HAIRLINECOEF (0 for a face without forehead points), blended between the
// points as the lens library's key-point blending does. Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_HAIRLINECOEF;
uniform vec4 HAIRLINEPOINTS[9];
uniform vec2 HAIRLINEPARA[9];
uniform vec2 HAIRLINEPARARADIUS[9];

vec2 HairLineDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_HAIRLINECOEF == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 9; ++k) {
    vec4 pts = HAIRLINEPOINTS[k];
    AddKeyLens(blend,
               InitLen(pts.xy, pts.zw, HAIRLINEPARA[k], HAIRLINEPARARADIUS[k].x, facedir, UNIFORM_HAIRLINECOEF,
                       aspect),
               pts.xy, p, aspect);
  }
  return BlendedMove(blend);
}
