// Vertex parts: place the vertex and hand its texture coordinate and colour on.
#VERTEX
void TransformPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
