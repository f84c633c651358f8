// The nose-slimming module's warp (NoseShin), for any face-lift material that carries its slots:
// four push lenses, each from one nose point towards its partner (NOSEPOINTS: source.xy, target.xy),
// with its push and radius factor (NOSEPARAMS: x, R) and the strength x rate UNIFORM_NOSECOEF.
// Needs lenses.shader before it.
#VERTEX
uniform float UNIFORM_NOSECOEF;
uniform vec4 NOSEPOINTS[4];
uniform vec2 NOSEPARAMS[4];

vec2 NoseShinDisplacement(vec2 p, vec2 facedir, float aspect) {
  vec2 d = vec2(0.0);
  if (UNIFORM_NOSECOEF == 0.0) return d;
  for (int i = 0; i < 4; ++i)
    d += LenWarp(p, NOSEPOINTS[i], vec3(NOSEPARAMS[i].x, 0.0, NOSEPARAMS[i].y), facedir, UNIFORM_NOSECOEF, aspect);
  return d;
}
