// The direction towards the scene's directional light, handed to the fragment stage.
#VERTEX
uniform vec3 SCENE_LIGHT_DIRECTION;
out vec3 VARYING_TOON_LIGHT;

void DirectionLightVertex() {
  VARYING_TOON_LIGHT = SCENE_LIGHT_DIRECTION;
}

#FRAGMENT
in vec3 VARYING_TOON_LIGHT;

// Towards the light, and whether there is one.
bool ToonLight(out vec3 l) {
  bool lit = dot(VARYING_TOON_LIGHT, VARYING_TOON_LIGHT) > 1e-8;
  l = lit ? normalize(VARYING_TOON_LIGHT) : vec3(0.0);
  return lit;
}
