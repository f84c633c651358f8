// Fragment parts of the blend-mode effects (docs/formats.md, "Blend modes"). The picture is s, the
// layer b, both in 0..1; each mode gives f(s, b), laid over s by the layer's alpha (times the
// opacity in the mode-by-number pass). POST_EFFECT_ALPHA 1.0 writes an opaque result, 0.0 carries
// the picture's alpha.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_BLEND;
uniform sampler2D TEXTURE_MASKING;
uniform sampler2D _MainTex;
uniform sampler2D _BlendTex;
uniform float _BlendOpacity;
uniform float _BlendMode;
uniform float POST_EFFECT_ALPHA;
uniform float ALPHA_ZOOMSCALE;
uniform float ALPHA_ALPHAVALUE;
uniform vec2 ALPHA_XYOFFSET;

vec3 BlendOverlayOf(vec3 s, vec3 b) {
  return mix(2.0 * s * b, 1.0 - 2.0 * (1.0 - s) * (1.0 - b), step(0.5, s));
}

vec3 BlendScreenOf(vec3 s, vec3 b) {
  return 1.0 - (1.0 - s) * (1.0 - b);
}

// The mode by its number: 1 Normal, 2 Add, 3 Lighten, 4 Multiply, 5 Overlay, 6 Screen, 7 Lighter
// (the one of the two colours with the larger sum); any other number is Normal.
vec3 BlendByMode(vec3 s, vec3 b, float mode) {
  int m = int(floor(mode + 0.5));
  if (m == 2) return min(s + b, 1.0);
  if (m == 3) return max(s, b);
  if (m == 4) return s * b;
  if (m == 5) return BlendOverlayOf(s, b);
  if (m == 6) return BlendScreenOf(s, b);
  if (m == 7) return (b.r + b.g + b.b) > (s.r + s.g + s.b) ? b : s;
  return b;
}

void BlendMode() {
  vec4 s = texture(_MainTex, VARYING_TEXCOORD0);
  vec4 b = texture(_BlendTex, VARYING_TEXCOORD0);
  float weight = clamp(_BlendOpacity, 0.0, 1.0) * b.a;
  vec3 blended = mix(s.rgb, BlendByMode(s.rgb, b.rgb, _BlendMode), weight);
  FRAGMENT_COLOR = vec4(blended, mix(s.a, 1.0, POST_EFFECT_ALPHA));
}

vec4 BlendPicture() {
  return texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

vec4 BlendLayer() {
  return texture(TEXTURE_BLEND, VARYING_TEXCOORD0);
}

void BlendOver(vec3 blended) {
  vec4 s = BlendPicture();
  FRAGMENT_COLOR = vec4(mix(s.rgb, blended, BlendLayer().a), s.a);
}

void BlendAdd() {
  BlendOver(min(BlendPicture().rgb + BlendLayer().rgb, 1.0));
}

void BlendNormal() {
  BlendOver(BlendLayer().rgb);
}

void BlendOverlay() {
  BlendOver(BlendOverlayOf(BlendPicture().rgb, BlendLayer().rgb));
}

void BlendScreen() {
  BlendOver(BlendScreenOf(BlendPicture().rgb, BlendLayer().rgb));
}

// (1 - 2b) s^2 + 2 b s: darkens below a layer of 0.5 and lightens above it, keeps black and white.
void BlendSoftLight() {
  vec3 s = BlendPicture().rgb, b = BlendLayer().rgb;
  BlendOver((1.0 - 2.0 * b) * s * s + 2.0 * b * s);
}

// The overlay where it brightens the picture, the picture elsewhere.
void BrightenOverlay() {
  vec3 s = BlendPicture().rgb;
  BlendOver(max(s, BlendOverlayOf(s, BlendLayer().rgb)));
}

// The picture zoomed about the centre by ALPHA_ZOOMSCALE / 50, moved by ALPHA_XYOFFSET (fractions of
// the view) and faded to ALPHA_ALPHAVALUE (premultiplied; outside the picture transparent black).
void AlphaChange() {
  float zoom = max(ALPHA_ZOOMSCALE / 50.0, 0.0001);
  vec2 uv = (VARYING_TEXCOORD0 - 0.5 - ALPHA_XYOFFSET) / zoom + 0.5;
  bool inside = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
  vec4 s = inside ? texture(TEXTURE_DIFFUSE, uv) : vec4(0.0);
  float a = clamp(ALPHA_ALPHAVALUE, 0.0, 1.0) * s.a;
  FRAGMENT_COLOR = vec4(s.rgb * a, a);
}

// The picture where the mask is opaque (by the mask's alpha, premultiplied).
void Masking() {
  vec4 s = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float m = texture(TEXTURE_MASKING, VARYING_TEXCOORD0).a;
  FRAGMENT_COLOR = vec4(s.rgb * m, s.a * m);
}
