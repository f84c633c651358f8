// The eye angle and distance module's warp (EyeAngDis), for any face-lift material that carries its
// slots: per eye 16 control points at rest (UNIFORM_EYEAD_*_FROM) and moved (UNIFORM_EYEAD_*_TO),
// and 22 triangles over them (UNIFORM_EYEAD_TRIANGLE, control-point numbers from 0, the same for
// both eyes). A point inside a moved triangle samples the same barycentric mix of the rest
// triangle's corners, so each rest point's picture lands on its moved point; elsewhere nothing moves.
// UNIFORM_EYEADCOEF 0 switches the warp off. Fragment parts, so that narrow triangles keep their shape
// whatever the grid. Needs lenses.shader before it.
#FRAGMENT
uniform vec2 UNIFORM_EYEAD_LEFT_FROM[16];
uniform vec2 UNIFORM_EYEAD_LEFT_TO[16];
uniform vec2 UNIFORM_EYEAD_RIGHT_FROM[16];
uniform vec2 UNIFORM_EYEAD_RIGHT_TO[16];
uniform vec3 UNIFORM_EYEAD_TRIANGLE[22];
uniform float UNIFORM_EYEADCOEF;

// The sampling position of p for one eye's triangles (p itself outside them all).
vec2 EyeTriangleWarp(vec2 p, bool left) {
  for (int t = 0; t < 22; ++t) {
    ivec3 tri = ivec3(UNIFORM_EYEAD_TRIANGLE[t] + 0.5);
    vec2 t0 = left ? UNIFORM_EYEAD_LEFT_TO[tri.x] : UNIFORM_EYEAD_RIGHT_TO[tri.x];
    vec2 t1 = left ? UNIFORM_EYEAD_LEFT_TO[tri.y] : UNIFORM_EYEAD_RIGHT_TO[tri.y];
    vec2 t2 = left ? UNIFORM_EYEAD_LEFT_TO[tri.z] : UNIFORM_EYEAD_RIGHT_TO[tri.z];
    if (!InsideProperTriangle(t0, t1, t2, p)) continue;
    vec2 o0 = left ? UNIFORM_EYEAD_LEFT_FROM[tri.x] : UNIFORM_EYEAD_RIGHT_FROM[tri.x];
    vec2 o1 = left ? UNIFORM_EYEAD_LEFT_FROM[tri.y] : UNIFORM_EYEAD_RIGHT_FROM[tri.y];
    vec2 o2 = left ? UNIFORM_EYEAD_LEFT_FROM[tri.z] : UNIFORM_EYEAD_RIGHT_FROM[tri.z];
    return WarpByTriangle(t0, t1, t2, o0, o1, o2, p);
  }
  return p;
}

vec2 EyeAngDisDisplacement(vec2 p) {
  if (UNIFORM_EYEADCOEF == 0.0) return vec2(0.0);
  return EyeTriangleWarp(p, true) - p + EyeTriangleWarp(p, false) - p;
}
