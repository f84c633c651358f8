// The scene's shadow, as the lit materials read it. The depth pass draws the shadow casters from the
// directional light into SHADOW_MAP, each texel the depth of the nearest caster packed into its
// red, green and blue bytes (1 where none). A world point p lies in shadow when
//   s = SHADOW_MATRIX * p (the light's view and projection, then [-1, 1] to [0, 1])
//   falls inside the map, |p - SHADOW_ORIGIN| <= SHADOW_DISTANCE, and s.z - bias > the stored depth.
// SHADOW_ENABLED is 0 while the scene draws no shadow.
#FRAGMENT
uniform sampler2D SHADOW_MAP;
uniform mat4 SHADOW_MATRIX;
uniform vec3 SHADOW_ORIGIN;
uniform float SHADOW_DISTANCE;
uniform float SHADOW_ENABLED;

float ShadowDepthAt(vec2 at) {
  vec3 bytes = texture(SHADOW_MAP, at).rgb;
  return dot(bytes, vec3(1.0, 1.0 / 255.0, 1.0 / 65025.0));
}

// 1 where the light reaches the point, 0 in shadow.
float SceneShadow(vec3 world, float bias) {
  if (SHADOW_ENABLED < 0.5 || distance(world, SHADOW_ORIGIN) > SHADOW_DISTANCE) return 1.0;
  vec4 s = SHADOW_MATRIX * vec4(world, 1.0);
  s.xyz /= s.w;
  if (any(lessThan(s.xyz, vec3(0.0))) || any(greaterThan(s.xyz, vec3(1.0)))) return 1.0;
  return s.z - bias > ShadowDepthAt(s.xy) ? 0.0 : 1.0;
}
