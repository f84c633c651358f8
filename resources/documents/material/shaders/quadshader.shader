// Vertex parts: a vertex given in relative screen coordinates (x and y from -1 to 1) placed there,
// whatever the camera.
#VERTEX
void QuadPositionShader() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
}
