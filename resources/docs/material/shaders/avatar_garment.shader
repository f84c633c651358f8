// The avatar's garment, hair and skin shading. The skin of a mesh (up to four bone matrices a vertex)
// is applied to its vertices before the draw, so the vertex stage places the skinned vertex. Light:
// one directional light over an ambient share, seen from a viewer on the +z axis. In a scene with a
// directional light (SCENE_LIGHT_COLOR not black) that is the scene's: SCENE_LIGHT_DIRECTION in
// SCENE_LIGHT_COLOR over SCENE_AMBIENT_COLOR; otherwise the file's own: LIGHT_DIRECTION (from the
// surface towards the light) in 1 - LIGHT_AMBIENT grey over LIGHT_AMBIENT grey. The directional
// share (diffuse and highlights) is darkened in the scene's shadow: a file including this one
// includes shaders/shadowmap.shader before it, for SceneShadow (1 while the scene draws no shadow).
// Tangent frames come from the screen-space derivatives of the position and the texture coordinate.
#VERTEX
out vec3 VARYING_AVATAR_NORMAL;
out vec3 VARYING_AVATAR_WORLD;

void TransformGarment() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_AVATAR_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
  VARYING_AVATAR_WORLD = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
}

#FRAGMENT
in vec3 VARYING_AVATAR_NORMAL;
in vec3 VARYING_AVATAR_WORLD;
uniform vec3 LIGHT_DIRECTION;
uniform float LIGHT_AMBIENT;
uniform vec3 SCENE_LIGHT_DIRECTION;
uniform vec3 SCENE_LIGHT_COLOR;
uniform vec3 SCENE_AMBIENT_COLOR;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ALDEBO;
uniform sampler2D TEXTURE_NORMAL;
uniform sampler2D TEXTURE_AMR;
uniform sampler2D TEXTURE_BECKMANN;
uniform samplerCube SKY_BOX;
uniform float HAS_ALPHA;
uniform vec3 UNIFORM_FUZZ_COLOR;
// Hair lobes: longitudinal shifts and widths in degrees, azimuthal widths, intensities, colours.
uniform vec3 TANGENT_DIRECTION;
uniform float METALLIC_VALUE;
uniform float ROUGHNESS_VALUE;
uniform vec3 TANGENTSPACE_NORMAL;
uniform vec3 Base_Reflectivity;
uniform float AO_VALUE;
uniform vec3 LIGHTING_SPECULAR;
uniform vec3 LIGHTING_AMBIENT;
uniform float DIFFUSE_SCALE;
uniform float SPECULAR_SCALE;
uniform float ALPHA_R;
uniform float ALPHA_TT;
uniform float ALPHA_TRT;
uniform float BETA_R;
uniform float BETA_TT;
uniform float BETA_TRT;
uniform float YITA_TT;
uniform float YITA_G;
uniform float INTENSITY_G;
uniform float INTENSITY_R;
uniform float INTENSITY_TT;
uniform float INTENSITY_TRT;
uniform float G_ANGLE;
uniform vec3 COLOR_R;
uniform vec3 COLOR_TT;
uniform vec3 COLOR_TRT;

const float kPi = 3.14159265;
const vec3 kView = vec3(0.0, 0.0, 1.0);

// Depth bias of the shadow test: the map's texel depth steps with room for a surface's slope.
const float kShadowBias = 0.002;

bool SceneLit() {
  return dot(SCENE_LIGHT_COLOR, SCENE_LIGHT_COLOR) > 1e-8 &&
         dot(SCENE_LIGHT_DIRECTION, SCENE_LIGHT_DIRECTION) > 1e-8;
}

vec3 LightDirection() {
  return normalize(SceneLit() ? SCENE_LIGHT_DIRECTION : LIGHT_DIRECTION);
}

vec3 AmbientShare() {
  return SceneLit() ? SCENE_AMBIENT_COLOR : vec3(LIGHT_AMBIENT);
}

// What reaches this fragment of the directional light: 1 lit, 0 in the scene's shadow.
float LightReaches() {
  return SceneShadow(VARYING_AVATAR_WORLD, kShadowBias);
}

// The directional light's diffuse share, darkened in the shadow.
vec3 DiffuseShare() {
  return (SceneLit() ? SCENE_LIGHT_COLOR : vec3(1.0 - LIGHT_AMBIENT)) * LightReaches();
}

// The directional light's colour for highlights (white for the file's light), darkened in the shadow.
vec3 HighlightShare() {
  return (SceneLit() ? SCENE_LIGHT_COLOR : vec3(1.0)) * LightReaches();
}

vec3 Lambert(vec3 n) {
  return AmbientShare() + DiffuseShare() * max(dot(n, LightDirection()), 0.0);
}

// Tangent to world (columns tangent, bitangent, normal) at this fragment; the tangent points where
// the texture's u grows.
mat3 TangentToWorld(vec3 n) {
  vec3 dp1 = dFdx(VARYING_AVATAR_WORLD);
  vec3 dp2 = dFdy(VARYING_AVATAR_WORLD);
  vec2 duv1 = dFdx(VARYING_TEXCOORD0);
  vec2 duv2 = dFdy(VARYING_TEXCOORD0);
  vec3 t = (dp1 * duv2.y - dp2 * duv1.y) * (duv1.x * duv2.y - duv1.y * duv2.x < 0.0 ? -1.0 : 1.0);
  if (dot(t, t) < 1e-12) t = abs(n.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
  t = normalize(t - n * dot(n, t));
  return mat3(t, cross(n, t), n);
}

// The normal of a tangent-space normal map (0.5 grey is the surface's own normal).
vec3 MappedNormal(vec3 n) {
  vec3 texel = texture(TEXTURE_NORMAL, VARYING_TEXCOORD0).xyz;
  if (dot(texel, texel) < 1e-6) return n;  // no map bound: reads black, which no normal map holds
  return normalize(TangentToWorld(n) * (texel * 2.0 - 1.0));
}

float Schlick(float f0, float cosine) {
  return f0 + (1.0 - f0) * pow(1.0 - cosine, 5.0);
}

// Cloth: a metallic-roughness base (green roughness, blue metalness, red occlusion) with a fuzz
// sheen at grazing angles in UNIFORM_FUZZ_COLOR; HAS_ALPHA 1 keeps the albedo's alpha.
void ShadeCloth() {
  vec4 albedo = texture(TEXTURE_ALDEBO, VARYING_TEXCOORD0) * VARYING_COLOR0;
  vec3 amr = texture(TEXTURE_AMR, VARYING_TEXCOORD0).rgb;
  vec3 n = MappedNormal(normalize(VARYING_AVATAR_NORMAL));
  vec3 l = LightDirection();
  vec3 h = normalize(l + kView);
  float roughness = max(amr.g, 0.05);
  float shininess = 2.0 / (roughness * roughness);
  float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 2.0) / 8.0 * max(dot(n, l), 0.0);
  vec3 f0 = mix(vec3(0.04), albedo.rgb, amr.b);
  float grazing = 1.0 - max(dot(n, kView), 0.0);
  vec3 fuzz = UNIFORM_FUZZ_COLOR * pow(grazing, 2.0) * 4.0;
  vec3 colour = albedo.rgb * Lambert(n) * (1.0 - amr.b) + f0 * specular * HighlightShare() + fuzz;
  FRAGMENT_COLOR = vec4(colour, mix(1.0, albedo.a, clamp(HAS_ALPHA, 0.0, 1.0)));
}

float Gaussian(float width, float x) {
  return exp(-x * x / (2.0 * width * width)) / (width * sqrt(2.0 * kPi));
}

// Hair: three lobes about the strand (R reflection, TT transmission, TRT second reflection with two
// glints G_ANGLE either side of it), shifted by ALPHA_* and widened by BETA_* (degrees) along the
// strand, over a Kajiya diffuse term scaled by DIFFUSE_SCALE.
void ShadeHair() {
  vec4 base = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * VARYING_COLOR0;
  vec3 n = normalize(VARYING_AVATAR_NORMAL);
  vec3 t = normalize(mat3(TangentToWorld(n)) * normalize(TANGENT_DIRECTION));
  vec3 l = LightDirection();
  float sinI = clamp(dot(t, l), -1.0, 1.0);
  float sinR = clamp(dot(t, kView), -1.0, 1.0);
  float thetaH = degrees(asin(sinI) + asin(sinR)) * 0.5;
  vec3 lPerp = normalize(l - t * sinI + vec3(1e-5));
  vec3 vPerp = normalize(kView - t * sinR + vec3(1e-5));
  float phi = acos(clamp(dot(lPerp, vPerp), -1.0, 1.0));
  float mR = Gaussian(max(BETA_R, 0.1), thetaH - ALPHA_R);
  float mTT = Gaussian(max(BETA_TT, 0.1), thetaH - ALPHA_TT);
  float mTRT = Gaussian(max(BETA_TRT, 0.1), thetaH - ALPHA_TRT);
  float nR = cos(phi * 0.5);
  float nTT = exp(-pow(degrees(kPi - phi), 2.0) / max(2.0 * YITA_TT * YITA_TT, 1e-3));
  float glint = exp(-pow(degrees(phi) - G_ANGLE, 2.0) / max(2.0 * YITA_G * YITA_G, 1e-3));
  float nTRT = cos(phi * 0.5) + INTENSITY_G * glint;
  vec3 lobes = INTENSITY_R * mR * nR * COLOR_R + INTENSITY_TT * mTT * nTT * COLOR_TT +
               INTENSITY_TRT * mTRT * nTRT * COLOR_TRT;
  float kajiya = sqrt(max(1.0 - sinI * sinI, 0.0));
  vec3 diffuse = base.rgb * (AmbientShare() + DiffuseShare() * kajiya) * AO_VALUE;
  vec3 colour = DIFFUSE_SCALE * diffuse +
                SPECULAR_SCALE * lobes * HighlightShare() * 10.0 * (1.0 - METALLIC_VALUE * 0.5);
  FRAGMENT_COLOR = vec4(colour, base.a);
}

// Skin: Kelemen / Szirmay-Kalos specular, whose Beckmann distribution is read from the lookup
// texture TEXTURE_BECKMANN (u: n.h, v: roughness, holding 0.5 D^0.1; tools/authoring/beckmann_lut.py),
// read at roughness 0.5, over a wrapped diffuse and a faint sky reflection.
void ShadeSkin() {
  vec4 base = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * VARYING_COLOR0;
  vec3 n = MappedNormal(normalize(VARYING_AVATAR_NORMAL));
  vec3 l = LightDirection();
  float nl = dot(n, l);
  float wrapped = max((nl + 0.3) / 1.3, 0.0);
  vec3 h = l + kView;
  vec3 hn = normalize(h);
  float nh = max(dot(n, hn), 0.0);
  float beckmann = pow(2.0 * texture(TEXTURE_BECKMANN, vec2(nh, 0.5)).r, 10.0);
  float fresnel = Schlick(0.028, max(dot(hn, kView), 0.0));
  float specular = max(nl, 0.0) * max(beckmann * fresnel / max(dot(h, h), 1e-4), 0.0);
  vec3 sky = texture(SKY_BOX, reflect(-kView, n)).rgb * 0.05;
  vec3 diffuse = base.rgb * (AmbientShare() + DiffuseShare() * wrapped);
  FRAGMENT_COLOR = vec4(diffuse + specular * 0.6 * HighlightShare() + sky, base.a);
}

// The doll and standard families: the diffuse texture under the light; the image-based variant adds
// the sky's reflection by the Fresnel term.
void ShadeStandard() {
  vec4 base = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * VARYING_COLOR0;
  FRAGMENT_COLOR = vec4(base.rgb * Lambert(normalize(VARYING_AVATAR_NORMAL)), base.a);
}

void AddSkyReflection() {
  vec3 n = normalize(VARYING_AVATAR_NORMAL);
  float fresnel = Schlick(0.04, max(dot(n, kView), 0.0));
  FRAGMENT_COLOR.rgb += texture(SKY_BOX, reflect(-kView, n)).rgb * fresnel;
}
