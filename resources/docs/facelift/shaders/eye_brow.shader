// The eyebrow module's warp (EyeBrow), for any face-lift material that carries its slots: 4 push
// lenses on the brows' key points, each towards its direction point (EYEBROWPOINTS: key.xy,
// direction.xy), with its push pair (EYEBROWPARA), radius factor (EYEBROWPARARADIUS.x) and the
// negated strength x rate UNIFORM_EYEBROWCOEF, blended between key points as the lens library's
// key-point blending does. Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_EYEBROWCOEF;
uniform vec4 EYEBROWPOINTS[4];
uniform vec2 EYEBROWPARA[4];
uniform vec2 EYEBROWPARARADIUS[4];

vec2 EyeBrowDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_EYEBROWCOEF == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 4; ++k) {
    vec4 pts = EYEBROWPOINTS[k];
    AddKeyLens(blend,
               InitLen(pts.xy, pts.zw, EYEBROWPARA[k], EYEBROWPARARADIUS[k].x, facedir, UNIFORM_EYEBROWCOEF, aspect),
               pts.xy, p, aspect);
  }
  return BlendedMove(blend);
}
