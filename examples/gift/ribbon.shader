// Fragment parts of the example gift's ribbon: one colour, _Color.
#FRAGMENT
uniform vec4 _Color;

void RibbonColour() {
  FRAGMENT_COLOR = _Color;
}
