// Fragment parts of the skin effects: the edge-preserving smoothing and the face-part skin fill.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 iResolution;
uniform float BSIGMA;
uniform sampler2D _MaskTex;
uniform sampler2D _BgTex;
uniform sampler2D _FgTex;
uniform vec2 _BgSize;
uniform vec3 _MaskMatR1;
uniform vec3 _MaskMatR2;
uniform vec3 _MaskMatR3;
uniform vec4 _RefRect1;
uniform vec4 _RefRect2;
uniform vec4 _RefRect3;
uniform vec4 _RefRect4;

// A bilateral filter over a 7 x 7 window of iResolution texels: spatial weight exp(-r^2 / 8) (sigma
// 2 pixels), range weight exp(-|c - centre|^2 / (2 BSIGMA^2)) on the colour difference.
void Mopi() {
  vec2 texel = 1.0 / max(iResolution, vec2(1.0));
  vec4 centre = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float sigma = max(BSIGMA, 1e-3);
  vec3 sum = vec3(0.0);
  float total = 0.0;
  for (int y = -3; y <= 3; ++y) {
    for (int x = -3; x <= 3; ++x) {
      vec3 tap = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(float(x), float(y)) * texel).rgb;
      vec3 d = tap - centre.rgb;
      float weight = exp(-float(x * x + y * y) / 8.0) * exp(-dot(d, d) / (2.0 * sigma * sigma));
      sum += tap * weight;
      total += weight;
    }
  }
  FRAGMENT_COLOR = vec4(sum / total, centre.a);
}

// The mean of five taps of the foreground inside a reference rectangle (x, y, width, height as
// fractions of the image, y measured down from the top): its centre and four inner points.
vec3 ReferenceSkin(vec4 rect) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 5; ++i) {
    vec2 offset = i == 0 ? vec2(0.5) : vec2(i == 1 || i == 3 ? 0.25 : 0.75, i < 3 ? 0.25 : 0.75);
    vec2 down = rect.xy + rect.zw * offset;
    sum += texture(_FgTex, vec2(down.x, 1.0 - down.y)).rgb;
  }
  return sum / 5.0;
}

// The fill of one face part: the pixel's mask coordinate is (u, v, 1) times the matrix of rows
// _MaskMatR1 to _MaskMatR3; the mask's coverage (its alpha, four times, at most 1; nothing outside
// the mask's square) mixes the background towards skin, the mean of the foreground over the four
// reference rectangles.
void SkinStuff() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 frame = vec3(uv, 1.0);
  vec2 maskUv = frame.x * _MaskMatR1.xy + frame.y * _MaskMatR2.xy + _MaskMatR3.xy;
  vec2 inside = step(vec2(0.0), maskUv) * step(maskUv, vec2(1.0));
  float coverage = clamp(texture(_MaskTex, clamp(maskUv, vec2(0.0), vec2(1.0))).a * 4.0, 0.0, 1.0);
  float weight = coverage * inside.x * inside.y;
  vec3 skin = (ReferenceSkin(_RefRect1) + ReferenceSkin(_RefRect2) + ReferenceSkin(_RefRect3) +
               ReferenceSkin(_RefRect4)) / 4.0;
  vec4 background = texture(_BgTex, uv);
  FRAGMENT_COLOR = vec4(mix(background.rgb, clamp(skin, 0.0, 1.0), weight), background.a);
}
