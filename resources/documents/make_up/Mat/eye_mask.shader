// The mask image, premultiplied: white where the eye is, black elsewhere.
#FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _MaskInfo;

void EyeMask() {
  vec4 mask = texture(_MainTex, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mask.rgb * mask.a, 1.0);
}
