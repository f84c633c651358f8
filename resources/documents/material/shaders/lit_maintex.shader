// Fragment parts: the texture "_MainTex" times the vertex colour under the directional light of
// lit.shader (include it first).
#FRAGMENT
uniform sampler2D _MainTex;

void LitMainTex() {
  vec4 base = texture(_MainTex, VARYING_TEXCOORD0) * VARYING_COLOR0;
  FRAGMENT_COLOR = vec4(base.rgb * Diffuse(), base.a);
}
