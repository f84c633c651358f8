// The skin-lit toon stages (face, skin, eyes, cheeks): the toon surface of surfacelighting.shader,
// without a highlight.
#VERTEX
uniform vec3 CAMERA_POSITION;
out vec3 VARYING_TOON_VIEW;

void CharaSkinVertexDir() {
  VARYING_TOON_VIEW = CAMERA_POSITION - (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
}

#FRAGMENT
in vec3 VARYING_TOON_VIEW;

void CharaSkinFragment() {
  vec3 n = ToonNormal();
  vec3 v = normalize(VARYING_TOON_VIEW);
  vec3 l;
  bool lit = ToonLight(l);
  FRAGMENT_COLOR = ToonGamma(ToonSurface(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0), n, v, l, lit));
}
