// The vertex colour under the scene's own lights (the light components of the camera's scene):
//   colour = vertex colour * (LIGHT_AMBIENT + SCENE_AMBIENT_COLOR + SCENE_LIGHT_COLOR * max(n . l, 0))
// with n the world normal and l the direction towards the scene's directional light (no light:
// SCENE_LIGHT_COLOR is 0); alpha the vertex colour's.
#FRAGMENT
uniform vec3 SCENE_LIGHT_DIRECTION;
uniform vec3 SCENE_LIGHT_COLOR;
uniform vec3 SCENE_AMBIENT_COLOR;

void SceneLitVertexColor() {
  vec3 n = normalize(VARYING_NORMAL);
  float facing = dot(SCENE_LIGHT_DIRECTION, SCENE_LIGHT_DIRECTION) > 1e-8
                     ? max(dot(n, normalize(SCENE_LIGHT_DIRECTION)), 0.0)
                     : 0.0;
  vec3 light = vec3(LIGHT_AMBIENT) + SCENE_AMBIENT_COLOR + SCENE_LIGHT_COLOR * facing;
  FRAGMENT_COLOR = vec4(VARYING_COLOR0.rgb * light, VARYING_COLOR0.a);
}
