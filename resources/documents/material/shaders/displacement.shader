// Fragment parts of the frame displacement: the grey map of _MainTex, and _FrameTex displaced by
// the grey map _GreyTex (0.5 grey moves nothing; white moves by +_HorizontalOffset and
// +_VerticalOffset in texture coordinates, black by their negatives). POST_EFFECT_ALPHA 1.0 writes
// an opaque overlay, 0.0 carries the overlay's alpha.
#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GreyTex;
uniform sampler2D _FrameTex;
uniform float _Brightness;
uniform float _Saturation;
uniform float _Contrast;
uniform float _VerticalOffset;
uniform float _HorizontalOffset;
uniform float POST_EFFECT_ALPHA;

void GreyMap() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  vec3 c = source.rgb * _Brightness;
  float luminance = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(luminance), c, _Saturation);
  c = (c - 0.5) * _Contrast + 0.5;
  float grey = clamp(dot(c, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(grey), 1.0);
}

void FrameDisplace() {
  float d = texture(_GreyTex, VARYING_TEXCOORD0).r - 0.5;
  vec2 uv = VARYING_TEXCOORD0 + vec2(_HorizontalOffset, _VerticalOffset) * d;
  vec4 frame = texture(_FrameTex, uv);
  FRAGMENT_COLOR = vec4(frame.rgb, mix(frame.a, 1.0, POST_EFFECT_ALPHA));
}
