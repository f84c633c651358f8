// Fragment parts: the mask texture as it is painted.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void MaskDiffuse() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}
