// The face reshaper's mesh warp: positions in clip space, the sampling point in the texture
// coordinate (0..1, the input's rows bottom first).
#VERTEX
void ReshapeMeshPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
}

#FRAGMENT
uniform sampler2D UNIFORM_INPUT_TEXTURE;

void ReshapeMeshSample() {
  FRAGMENT_COLOR = texture(UNIFORM_INPUT_TEXTURE, VARYING_TEXCOORD0);
}
