// The hair-lit toon stages (hair and cloth): the toon surface of surfacelighting.shader plus a
// highlight where TEXTURE_SPECSAMPLER allows it, with a directional light only:
//   colour += TEXTURE_SPECSAMPLER * max(n.normalize(l + v), 0)^Specular_Power
#VERTEX
uniform vec3 CAMERA_POSITION;
out vec3 VARYING_TOON_VIEW;

void CharaHairVertexDir() {
  VARYING_TOON_VIEW = CAMERA_POSITION - (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
}

#FRAGMENT
in vec3 VARYING_TOON_VIEW;
uniform sampler2D TEXTURE_SPECSAMPLER;
uniform float Specular_Power;

void CharaHairSimpleFragment() {
  vec3 n = ToonNormal();
  vec3 v = normalize(VARYING_TOON_VIEW);
  vec3 l;
  bool lit = ToonLight(l);
  vec4 colour = ToonSurface(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0), n, v, l, lit);
  if (lit) {
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), max(Specular_Power, 1.0));
    colour.rgb += texture(TEXTURE_SPECSAMPLER, VARYING_TEXCOORD0).rgb * highlight;
  }
  FRAGMENT_COLOR = ToonGamma(colour);
}
