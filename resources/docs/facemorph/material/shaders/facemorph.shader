// The face morph's shader parts: the blend of two pictures over the morph mesh, and the perspective
// warp of one picture (see facemorph.material and warperspective.material).
#VERTEX
out vec2 VARYING_MORPH_TEXCOORD1;

// Positions are normalised device coordinates: drawn as they stand.
void MorphPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_MORPH_TEXCOORD1 = ATTRIBUTE_TEXCOORD1;
  VARYING_COLOR0 = vec4(1.0);
}

void WarpPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_MORPH_TEXCOORD1 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
in vec2 VARYING_MORPH_TEXCOORD1;
uniform sampler2D TEXTURE0;
uniform sampler2D TEXTURE1;
uniform float ALPHA;
uniform mat3 HOMOGRAPHYMAT;
uniform float WIDTH;
uniform float HEIGHT;

void MorphBlend() {
  vec4 source = texture(TEXTURE0, VARYING_TEXCOORD0);
  vec4 target = texture(TEXTURE1, VARYING_MORPH_TEXCOORD1);
  FRAGMENT_COLOR = mix(source, target, clamp(ALPHA, 0.0, 1.0));
}

void WarpPerspective() {
  vec2 size = vec2(max(WIDTH, 1.0), max(HEIGHT, 1.0));
  vec3 p = inverse(HOMOGRAPHYMAT) * vec3(VARYING_TEXCOORD0 * size, 1.0);
  FRAGMENT_COLOR = texture(TEXTURE0, p.xy / p.z / size);
}
