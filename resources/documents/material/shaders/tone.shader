// Fragment parts of the tone effects (docs/formats.md, "Tone and colour effects"). Colours are read
// in 0..1; POST_EFFECT_ALPHA 1.0 writes an opaque result, 0.0 carries the picture's alpha.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D _MainTex;
uniform float POST_EFFECT_ALPHA;
uniform vec3 _Input;
uniform vec2 _Output;
uniform float _Threshold;
uniform float _A;
uniform float _B;
uniform float _C;
uniform float _D;
uniform float _E;
uniform float BRIGHTEN_SCALE;
uniform float BLEND_FACTOR;

float ToneLuminance(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

float ToneAlpha(float source) {
  return mix(source, 1.0, POST_EFFECT_ALPHA);
}

// Input levels (shadow, gamma, highlight in 0..255) to output levels (shadow, highlight).
void LevelAdjust() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  float span = _Input.z - _Input.x;
  vec3 v = clamp((source.rgb * 255.0 - _Input.x) / (abs(span) < 0.0001 ? 0.0001 : span), 0.0, 1.0);
  v = pow(v, vec3(1.0 / max(_Input.y, 0.001)));
  FRAGMENT_COLOR = vec4((_Output.x + v * (_Output.y - _Output.x)) / 255.0, source.a);
}

void GammaCorrection() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(pow(max(source.rgb, 0.0), vec3(1.0 / 2.2)), source.a);
}

// White from the level on, black below it, by luminance.
void Threshold() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  float white = ToneLuminance(source.rgb) >= _Threshold ? 1.0 : 0.0;
  FRAGMENT_COLOR = vec4(vec3(white), ToneAlpha(source.a));
}

// x (A x + B) / (x (C x + D) + E) per channel.
void ToneMappingACES() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  vec3 x = max(source.rgb, 0.0);
  vec3 curve = (x * (_A * x + _B)) / max(x * (_C * x + _D) + _E, 0.0001);
  FRAGMENT_COLOR = vec4(clamp(curve, 0.0, 1.0), source.a);
}

void BrightenScale() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(clamp(source.rgb * (1.0 + BRIGHTEN_SCALE), 0.0, 1.0), source.a);
}

// 1 - (1 - c)^2: lifts the darks and middles, keeps black and white.
void BrightnessMap() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 dark = 1.0 - clamp(source.rgb, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(1.0 - dark * dark, source.a);
}

void Invert() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mix(source.rgb, 1.0 - source.rgb, BLEND_FACTOR), ToneAlpha(source.a));
}
