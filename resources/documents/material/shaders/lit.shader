// Lit model parts: a directional light (LIGHT_DIRECTION points from the surface towards the light)
// over an ambient share (LIGHT_AMBIENT), on the world-space normal of the vertex.
#VERTEX
out vec3 VARYING_NORMAL;
out vec3 VARYING_WORLD;

void TransformLit() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
  VARYING_WORLD = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
}

#FRAGMENT
in vec3 VARYING_NORMAL;
in vec3 VARYING_WORLD;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ALDEBO;
uniform sampler2D TEXTURE_AMR;
uniform sampler2D TEXTURE_REFLECTION;
uniform vec3 LIGHT_DIRECTION;
uniform float LIGHT_AMBIENT;
uniform float UNIFORM_REFFACTOR;

float Diffuse() {
  vec3 n = normalize(VARYING_NORMAL);
  return LIGHT_AMBIENT + (1.0 - LIGHT_AMBIENT) * max(dot(n, normalize(LIGHT_DIRECTION)), 0.0);
}

void LitDiffuse() {
  vec4 base = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * VARYING_COLOR0;
  FRAGMENT_COLOR = vec4(base.rgb * Diffuse(), base.a);
}

// The vertex colour alone under the light (models without a texture).
void LitVertexColor() {
  FRAGMENT_COLOR = vec4(VARYING_COLOR0.rgb * Diffuse(), VARYING_COLOR0.a);
}

// Metallic-roughness: green is roughness, blue metalness (the glTF layout); a Blinn highlight whose
// size and strength follow them, towards a viewer on the +z axis.
void LitMetallicRoughness() {
  vec4 base = texture(TEXTURE_ALDEBO, VARYING_TEXCOORD0) * VARYING_COLOR0;
  vec3 amr = texture(TEXTURE_AMR, VARYING_TEXCOORD0).rgb;
  vec3 n = normalize(VARYING_NORMAL);
  vec3 h = normalize(normalize(LIGHT_DIRECTION) + vec3(0.0, 0.0, 1.0));
  float shininess = mix(64.0, 4.0, amr.g);
  float highlight = pow(max(dot(n, h), 0.0), shininess) * (1.0 - amr.g);
  vec3 colour = base.rgb * Diffuse() * (1.0 - 0.5 * amr.b) + mix(vec3(0.04), base.rgb, amr.b) * highlight;
  FRAGMENT_COLOR = vec4(colour, base.a);
}

// A sphere-mapped reflection over the colour made so far, by UNIFORM_REFFACTOR.
void AddReflection() {
  vec3 n = normalize(VARYING_NORMAL);
  vec2 uv = n.xy * 0.5 + 0.5;
  vec3 reflected = texture(TEXTURE_REFLECTION, uv).rgb;
  FRAGMENT_COLOR.rgb = mix(FRAGMENT_COLOR.rgb, reflected, clamp(UNIFORM_REFFACTOR, 0.0, 1.0) * 0.5);
}

// The outline pass: the mesh pushed out along its normals and drawn in one colour behind itself.
#VERTEX
uniform float EDGE_WIDTH;
uniform float MIN_WIDTH;
uniform float OFFSET_SCALE;
uniform float RANGE_DISTANCE;

void TransformOutline() {
  vec4 world = MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0);
  vec4 clip = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  // Thinner with distance, down to MIN_WIDTH at RANGE_DISTANCE and beyond.
  float fade = clamp(clip.w / max(RANGE_DISTANCE, 0.0001), 0.0, 1.0);
  float width = mix(EDGE_WIDTH, MIN_WIDTH, fade) * OFFSET_SCALE;
  vec3 pushed = ATTRIBUTE_POSITION + normalize(ATTRIBUTE_NORMAL) * width;
  gl_Position = MATRIX_MVP * vec4(pushed, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
  VARYING_WORLD = world.xyz;
}

#FRAGMENT
uniform vec4 Main_Color;

void OutlineColor() {
  FRAGMENT_COLOR = Main_Color;
}
