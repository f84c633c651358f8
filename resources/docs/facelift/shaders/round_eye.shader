// The round-eye module's warp (RoundEye), for any face-lift material that carries its slots: the
// radial scale warp round each eye centre (UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE) with its radius
// (UNIFORM_ROUNDEYE_RADIUS) and 0.7 x the strength UNIFORM_ROUNDEYE_EYECOEF, as on the landmark side.
// Needs lenses.shader before it.
#VERTEX
uniform vec2 UNIFORM_LEFT_EYE;
uniform vec2 UNIFORM_RIGHT_EYE;
uniform vec2 UNIFORM_ROUNDEYE_RADIUS;
uniform float UNIFORM_ROUNDEYE_EYECOEF;

vec2 RoundEyeDisplacement(vec2 p, float aspect) {
  float s = 0.7 * UNIFORM_ROUNDEYE_EYECOEF;
  if (s == 0.0) return vec2(0.0);
  return ScaleWarp(p, UNIFORM_LEFT_EYE, UNIFORM_ROUNDEYE_RADIUS.x, s, aspect) - p +
         ScaleWarp(p, UNIFORM_RIGHT_EYE, UNIFORM_ROUNDEYE_RADIUS.y, s, aspect) - p;
}
