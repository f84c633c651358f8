// The face-lift tests' lens grid: each vertex of a grid over [-1, 1] samples the picture at its own
// position plus the summed displacement of up to 8 push lenses and 2 eye lenses, all read from
// uniform arrays (entries left at zero move nothing). The grid is drawn without flip.
#VERTEX
uniform float UNIFORM_RATIOASPECT;
uniform vec2 UNIFORM_LEFT_EYE;
uniform vec2 UNIFORM_RIGHT_EYE;
uniform float UNIFORM_LENSCOEF;
uniform vec4 LENSPOINTS[8];  // source.xy, target.xy
uniform vec4 LENSPARAMS[8];  // paramX, paramY, radiusfactor
uniform float UNIFORM_ELLIPSECOEF;
uniform vec4 ELLIPSEPOINTS[4];  // per lens: (top.xy, bottom.xy), (left.xy, right.xy)
uniform vec4 ELLIPSEPARAMS[2];  // intensity, ellipse factor, outer and inner radius factor

void LensGridVertex() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  vec2 p = ATTRIBUTE_POSITION.xy;
  float aspect = UNIFORM_RATIOASPECT;
  vec2 facedir = FaceDirection(UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE, aspect);
  vec2 d = vec2(0.0);
  for (int i = 0; i < 8; ++i) d += LenWarp(p, LENSPOINTS[i], LENSPARAMS[i].xyz, facedir, UNIFORM_LENSCOEF, aspect);
  for (int i = 0; i < 2; ++i) {
    vec4 upDown = ELLIPSEPOINTS[2 * i];
    vec4 sides = ELLIPSEPOINTS[2 * i + 1];
    EllipseLens lens = InitEyeEllipse(upDown.xy, upDown.zw, sides.xy, sides.zw, facedir, UNIFORM_ELLIPSECOEF,
                                      ELLIPSEPARAMS[i].xy, ELLIPSEPARAMS[i].zw, aspect);
    d += EllipseDisplacement(lens, p, aspect);
  }
  VARYING_TEXCOORD0 = RelativeToTexcoord(p + d);
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
