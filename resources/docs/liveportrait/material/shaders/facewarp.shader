// The wrinkle passes: positions already in normalised device coordinates, the source texture
// sampled at the mesh's reference coordinates.
#VERTEX
void FaceWarpVertex() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void FaceWarpFragment() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
