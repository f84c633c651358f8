// Fragment parts: sample the texture "_MainTex" (the test pages' unlit quad).
#FRAGMENT
uniform sampler2D _MainTex;

void SampleMainTex() {
  FRAGMENT_COLOR = texture(_MainTex, VARYING_TEXCOORD0);
}
