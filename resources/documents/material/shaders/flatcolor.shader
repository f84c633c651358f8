// Fragment parts: one colour, times the vertex colour (white when the mesh has none).
#FRAGMENT
uniform vec4 FLAT_COLOR;

void FlatColor() {
  FRAGMENT_COLOR = FLAT_COLOR * VARYING_COLOR0;
}
