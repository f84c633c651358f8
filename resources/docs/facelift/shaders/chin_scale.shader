// The chin-scale module's warp (ChinScale), for any face-lift material that carries its slots: 9
// push lenses on the chin's key points, each towards its direction point (CHINPOINTS: key.xy,
// direction.xy), with its push pair (CHINPARA), radius factor (CHINPARARADIUS.x) and the strength x
// rate UNIFORM_CHINCOEF, blended between key points as the lens library's key-point blending does.
// Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_CHINCOEF;
uniform vec4 CHINPOINTS[9];
uniform vec2 CHINPARA[9];
uniform vec2 CHINPARARADIUS[9];

vec2 ChinScaleDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_CHINCOEF == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 9; ++k) {
    vec4 pts = CHINPOINTS[k];
    AddKeyLens(blend, InitLen(pts.xy, pts.zw, CHINPARA[k], CHINPARARADIUS[k].x, facedir, UNIFORM_CHINCOEF, aspect),
               pts.xy, p, aspect);
  }
  return BlendedMove(blend);
}
