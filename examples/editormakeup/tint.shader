// A flat tint whose alpha the makeup strength scales.
#FRAGMENT
uniform vec4 TINT;
uniform float _Strength;

void Tint() {
  FRAGMENT_COLOR = vec4(TINT.rgb, TINT.a * clamp(_Strength, 0.0, 1.0));
}
