// The face-lift tests' probe of the lens library: pixel i of a 16 x 1 target evaluates one function of
// the library at PROBE_POINTS[i].xy (z: 0 the scale warp, 1 the triangle warp, 2 a push lens, 3 an eye
// lens, 4 a mouth lens) and writes the resulting point's x into red and green and its y into blue
// and alpha, each as two bytes of (v + 2) / 4.
#FRAGMENT
uniform vec4 PROBE_POINTS[16];
uniform float UNIFORM_RATIOASPECT;
uniform vec4 SCALE_PARAMS;        // centre.xy, radius, scale ratio
uniform vec4 TRIANGLE_ORIGIN[2];  // vertices 0 and 1, vertex 2
uniform vec4 TRIANGLE_TARGET[2];
uniform vec4 LEN_POINTS;  // source.xy, target.xy
uniform vec4 LEN_PARAMS;  // paramX, paramY, radiusfactor
uniform vec2 PROBE_FACEDIR;
uniform float PROBE_COEF;
uniform vec4 ELLIPSE_POINTS[2];  // (top.xy, bottom.xy), (left.xy, right.xy)
uniform vec4 ELLIPSE_PARAMS;     // intensity, ellipse factor, outer and inner radius factor
uniform float ELLIPSE_DYADD;

vec2 ProbeBytes(float v) {
  float u = clamp((v + 2.0) / 4.0, 0.0, 1.0) * 255.0;
  float high = floor(u);
  return vec2(high / 255.0, u - high);
}

void LensProbe() {
  vec4 probe = PROBE_POINTS[int(gl_FragCoord.x)];
  vec2 p = probe.xy;
  int kind = int(probe.z + 0.5);
  float aspect = UNIFORM_RATIOASPECT;
  vec2 q = vec2(0.0);
  if (kind == 0) {
    q = ScaleWarp(p, SCALE_PARAMS.xy, SCALE_PARAMS.z, SCALE_PARAMS.w, aspect);
  } else if (kind == 1) {
    q = WarpByTriangle(TRIANGLE_ORIGIN[0].xy, TRIANGLE_ORIGIN[0].zw, TRIANGLE_ORIGIN[1].xy, TRIANGLE_TARGET[0].xy,
                       TRIANGLE_TARGET[0].zw, TRIANGLE_TARGET[1].xy, p);
  } else if (kind == 2) {
    q = LenWarp(p, LEN_POINTS, LEN_PARAMS.xyz, PROBE_FACEDIR, PROBE_COEF, aspect);
  } else if (kind == 3) {
    q = EllipseDisplacement(InitEyeEllipse(ELLIPSE_POINTS[0].xy, ELLIPSE_POINTS[0].zw, ELLIPSE_POINTS[1].xy,
                                           ELLIPSE_POINTS[1].zw, PROBE_FACEDIR, PROBE_COEF, ELLIPSE_PARAMS.xy,
                                           ELLIPSE_PARAMS.zw, aspect),
                            p, aspect);
  } else {
    q = EllipseDisplacement(InitMouthEllipse(ELLIPSE_POINTS[0].xy, ELLIPSE_POINTS[0].zw, ELLIPSE_POINTS[1].xy,
                                             ELLIPSE_POINTS[1].zw, PROBE_FACEDIR, PROBE_COEF, ELLIPSE_PARAMS.xy,
                                             ELLIPSE_PARAMS.zw, ELLIPSE_DYADD),
                            p, aspect);
  }
  FRAGMENT_COLOR = vec4(ProbeBytes(q.x), ProbeBytes(q.y));
}
