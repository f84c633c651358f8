// The philtrum module's warp (PhiltrumScale), for any face-lift material that carries its slots: 4
// push lenses on the upper lip's key points, each across the face direction towards its direction
// point (PHILTRUMPOINTS: key.xy, direction.xy), with its push and radius factor (PHILTRUMPARAMS: y,
// r) and the strength x rate UNIFORM_PHILTRUMCOEF, blended between key points as the lens library's
// key-point blending does (so the middle point between row 2's points takes about their mean).
// Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_PHILTRUMCOEF;
uniform vec4 PHILTRUMPOINTS[4];
uniform vec2 PHILTRUMPARAMS[4];

vec2 PhiltrumScaleDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_PHILTRUMCOEF == 0.0) return vec2(0.0);
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 4; ++k) {
    vec4 pts = PHILTRUMPOINTS[k];
    AddKeyLens(blend,
               InitLen(pts.xy, pts.zw, vec2(0.0, PHILTRUMPARAMS[k].x), PHILTRUMPARAMS[k].y, facedir,
                       UNIFORM_PHILTRUMCOEF, aspect),
               pts.xy, p, aspect);
  }
  return BlendedMove(blend);
}
