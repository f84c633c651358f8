// The mouth-scale module's warp (MouthScale), for any face-lift material that carries its slots: one
// oblique elliptic lens round the mouth's top, bottom, left and right points (MOUTHPOINTS), with its
// radius factors and scale parameters (MOUTHPARAMS: radius pair, scale pair) and the signed strength
// x rate UNIFORM_MOUTHCOEF (a negative strength shrinks the mouth, as on the landmark side, which
// builds its lens from the scale pair whatever the sign). MOUTHPARAMSMINUS is received and unused.
// The lens is built without the upper-lip growth, which needs a landmark the slots do not carry.
// Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_MOUTHCOEF;
uniform vec2 MOUTHPOINTS[4];
uniform vec2 MOUTHPARAMS[2];
uniform vec2 MOUTHPARAMSMINUS[2];

vec2 MouthScaleDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_MOUTHCOEF == 0.0) return vec2(0.0);
  EllipseLens lens = InitMouthEllipse(MOUTHPOINTS[0], MOUTHPOINTS[1], MOUTHPOINTS[2], MOUTHPOINTS[3], facedir,
                                      UNIFORM_MOUTHCOEF, MOUTHPARAMS[1], MOUTHPARAMS[0], 0.0);
  return EllipseDisplacement(lens, p, aspect);
}
