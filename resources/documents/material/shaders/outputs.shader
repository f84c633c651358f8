// Fragment parts: write the colour the parts before have made.
#FRAGMENT
void OutputColor() {
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
