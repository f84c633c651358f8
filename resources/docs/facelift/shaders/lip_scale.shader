// The lip-scale module's warp (LipScale), for any face-lift material that carries its slots: 30
// control points round the mouth at rest (MOUTHTRIANGLEPOINTSOUECE) and moved
// (MOUTHTRIANGLEPOINTTARGET), and 40 triangles over them (MOUTHTRIANGLES, point numbers from 0). A
// point inside a moved triangle samples the same barycentric mix of the rest triangle's corners, so
// each rest point's picture lands on its moved point; elsewhere nothing moves. UNIFORM_LIPCOEF 0
// switches the warp off. Fragment parts, so that narrow triangles keep their shape whatever the
// grid. Needs lenses.shader before it.
#FRAGMENT
uniform vec2 MOUTHTRIANGLEPOINTSOUECE[30];
uniform vec2 MOUTHTRIANGLEPOINTTARGET[30];
uniform vec3 MOUTHTRIANGLES[40];
uniform float UNIFORM_LIPCOEF;

vec2 LipScaleDisplacement(vec2 p) {
  if (UNIFORM_LIPCOEF == 0.0) return vec2(0.0);
  for (int t = 0; t < 40; ++t) {
    ivec3 tri = ivec3(MOUTHTRIANGLES[t] + 0.5);
    vec2 t0 = MOUTHTRIANGLEPOINTTARGET[tri.x];
    vec2 t1 = MOUTHTRIANGLEPOINTTARGET[tri.y];
    vec2 t2 = MOUTHTRIANGLEPOINTTARGET[tri.z];
    if (!InsideProperTriangle(t0, t1, t2, p)) continue;
    return WarpByTriangle(t0, t1, t2, MOUTHTRIANGLEPOINTSOUECE[tri.x], MOUTHTRIANGLEPOINTSOUECE[tri.y],
                          MOUTHTRIANGLEPOINTSOUECE[tri.z], p) - p;
  }
  return vec2(0.0);
}
