// Fragment parts: write the colour the parts before have made.
#FRAGMENT
void OutputColor() {
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}

// The pupil stickers' parts: a white vertex colour handed on, the colour written out.
#VERTEX
void VertexOutput() {
  VARYING_COLOR0 = vec4(1.0);
}
#FRAGMENT
void FragmentOutput() {
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
