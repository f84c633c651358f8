// Fragment part of the import's cel materials: _MainTex (scaled and offset by _MainTex_ST) times the
// tint _Color, lit in two tones: where the directional light of lit.shader (include it first) falls
// below _ShadowThreshold the colour takes _ShadowColor. _OutlineWidth is kept for the outline pass of
// the editor's preview, which these materials do not draw.
#FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _ShadowColor;
uniform float _ShadowThreshold;

void CelShade() {
  vec4 base = texture(_MainTex, VARYING_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw) * _Color;
  vec3 tone = Diffuse() < _ShadowThreshold ? _ShadowColor.rgb : vec3(1.0);
  FRAGMENT_COLOR = vec4(base.rgb * tone, base.a);
}
