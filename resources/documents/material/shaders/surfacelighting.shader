// The toon surface: the world position and normal of the vertex, and the toon colour of a texel.
//
//   n = the surface normal (turned to the viewer on back faces), v = towards the camera,
//   l = towards the light (SCENE_LIGHT_DIRECTION; none without a directional light)
//   tone = 1 where n.l >= 0 or without a light, else TEXTURE_SKIN * Shadow_Color (the shadow tone)
//   colour = TEXTURE_DIFFUSE * tone * Main_Color + TEXTURE_RIM * (1 - max(n.v, 0))^(1 / FallofPower_Value)
//   then raised to 1 / Gamma_Value; alpha = TEXTURE_DIFFUSE.a * Main_Color.a
#VERTEX
out vec3 VARYING_TOON_WORLD;
out vec3 VARYING_TOON_NORMAL;

void TransfromWorldPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TOON_WORLD = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
  VARYING_TOON_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
}

#FRAGMENT
in vec3 VARYING_TOON_WORLD;
in vec3 VARYING_TOON_NORMAL;
uniform sampler2D TEXTURE_SKIN;
uniform sampler2D TEXTURE_RIM;
uniform vec4 Main_Color;
uniform vec4 Shadow_Color;
uniform float Gamma_Value;
uniform float FallofPower_Value;

vec3 ToonNormal() {
  vec3 n = normalize(VARYING_TOON_NORMAL);
  return gl_FrontFacing ? n : -n;
}

// `base` is the TEXTURE_DIFFUSE texel (sampling.shader declares the texture, after this library).
vec4 ToonSurface(vec4 base, vec3 n, vec3 v, vec3 l, bool lit) {
  bool shadowed = lit && dot(n, l) < 0.0;
  vec3 tone = shadowed ? texture(TEXTURE_SKIN, VARYING_TEXCOORD0).rgb * Shadow_Color.rgb : vec3(1.0);
  vec3 colour = base.rgb * tone * Main_Color.rgb;
  float edge = 1.0 - max(dot(n, v), 0.0);
  colour += texture(TEXTURE_RIM, VARYING_TEXCOORD0).rgb * pow(edge, 1.0 / max(FallofPower_Value, 0.05));
  return vec4(colour, base.a * Main_Color.a);
}

vec4 ToonGamma(vec4 colour) {
  float gamma = Gamma_Value > 0.0 ? Gamma_Value : 1.0;
  return vec4(pow(max(colour.rgb, vec3(0.0)), vec3(1.0 / gamma)), colour.a);
}
