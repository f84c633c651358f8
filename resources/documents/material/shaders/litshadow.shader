// A diffuse surface under the scene's lights and shadow:
//   colour = FLAT_COLOR.rgb * (SCENE_AMBIENT_COLOR + SCENE_LIGHT_COLOR * max(n.l, 0) * shadow)
// with n the surface normal, l towards the light and shadow from SceneShadow (shadowmap.shader);
// alpha = FLAT_COLOR.a.
#VERTEX
out vec3 VARYING_LIT_WORLD;
out vec3 VARYING_LIT_NORMAL;

void LitPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_LIT_WORLD = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
  VARYING_LIT_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
}

#FRAGMENT
in vec3 VARYING_LIT_WORLD;
in vec3 VARYING_LIT_NORMAL;
uniform vec4 FLAT_COLOR;
uniform vec3 SCENE_LIGHT_DIRECTION;
uniform vec3 SCENE_LIGHT_COLOR;
uniform vec3 SCENE_AMBIENT_COLOR;

void LitShadowed() {
  vec3 n = normalize(VARYING_LIT_NORMAL);
  vec3 l = dot(SCENE_LIGHT_DIRECTION, SCENE_LIGHT_DIRECTION) > 1e-8 ? normalize(SCENE_LIGHT_DIRECTION) : vec3(0.0);
  float lit = max(dot(n, l), 0.0) * SceneShadow(VARYING_LIT_WORLD, 0.002);
  FRAGMENT_COLOR = vec4(FLAT_COLOR.rgb * (SCENE_AMBIENT_COLOR + SCENE_LIGHT_COLOR * lit), FLAT_COLOR.a);
}
