// The eye-scale module's warp (EyeScale), for any face-lift material that carries its slots: one
// oblique elliptic lens per eye round its top, bottom, left and right points (EYECORNERPOINTS, four
// per eye), with the radius factors (EYESCALE_PARAM[0]: outer, inner), the intensity and vertical
// scale (EYESCALE_PARAM[1]) and the strength x rate UNIFORM_EYECOEF, as on the landmark side.
// Needs lenses.shader before it.
#VERTEX
uniform vec2 EYESCALE_PARAM[2];
uniform float UNIFORM_EYECOEF;
uniform vec2 EYECORNERPOINTS[8];

vec2 EyeScaleDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (UNIFORM_EYECOEF == 0.0) return vec2(0.0);
  vec2 d = vec2(0.0);
  for (int i = 0; i < 2; ++i) {
    EllipseLens lens = InitEyeEllipse(EYECORNERPOINTS[4 * i], EYECORNERPOINTS[4 * i + 1], EYECORNERPOINTS[4 * i + 2],
                                      EYECORNERPOINTS[4 * i + 3], facedir, UNIFORM_EYECOEF, EYESCALE_PARAM[1],
                                      EYESCALE_PARAM[0], aspect);
    d += EllipseDisplacement(lens, p, aspect);
  }
  return d;
}
