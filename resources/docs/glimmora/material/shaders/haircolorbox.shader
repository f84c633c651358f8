// The colour box's faces. Their positions are written in world coordinates (the face nodes hang
// under a root that carries the head's transform, which the placement only reads), so the vertex
// undoes the node's own transform: the camera's view and projection alone place it. Each face shows
// its picture (TEXTURE_DIFFUSE) upright: u from the face's left to its right, v from its top down.
#VERTEX
void HairBoxPosition() {
  gl_Position = MATRIX_MVP * inverse(MATRIX_WORLD) * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void SampleFace() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}
