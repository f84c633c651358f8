// Fragment parts over the texture "_MainTex" (the test pages' materials): sampled as it is, or lit by
// the directional light of lit.shader (include it first).
#FRAGMENT
uniform sampler2D _MainTex;

void SampleMainTex() {
  FRAGMENT_COLOR = texture(_MainTex, VARYING_TEXCOORD0);
}

void LitMainTex() {
  vec4 base = texture(_MainTex, VARYING_TEXCOORD0) * VARYING_COLOR0;
  FRAGMENT_COLOR = vec4(base.rgb * Diffuse(), base.a);
}
