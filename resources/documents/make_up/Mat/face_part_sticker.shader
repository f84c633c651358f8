// The face-part sticker: a segmented part (the mask _MainTex: the part's colours, its coverage in
// alpha) drawn again over the quad [-1, 1], placed in detection pixels.
//
// Placement: the quad's corner (u, v) (v from the top) is the part's point (u w, v h) of _MainSize
// (w, h); it lies at that point less the pivot _MainPivot, scaled by _Scale and turned by
// _Rotation.z (y up), from the anchor: _AnchorPoint seen through the camera when _Use3DAnchor is 1,
// else _AnchorPoint.xy in detection pixels (y down) of _VideoSize. _HorizontalFlip and
// _VerticalFlip mirror the part in its place.
//
// Colour: a = coverage times _Opacity. The render's blend factors (_BlendSrc, _BlendDst) finish the
// modes the fixed function can: Normal (source alpha over), Multiply (the picture times
// mix(1, part, a)) and Screen (the part times a added over the picture's remainder). Every other
// mode (_BlendMode 3 to 21, drawn with ONE, ZERO) works out its colour here against the picture
// beneath, _PictureTex (the layer's input, stored bottom row first, sampled where the fragment lands
// in the view): picture mixed with blend(picture, part) by a. Number 21 looks each channel up in
// _LutMap (column: the picture's channel, row from the top: the part's).
#VERTEX
uniform vec2 _MainSize;
uniform vec2 _MainPivot;
uniform vec2 _VideoSize;
uniform vec2 _Scale;
uniform vec3 _AnchorPoint;
uniform vec3 _Rotation;
uniform float _Use3DAnchor;
uniform float _HorizontalFlip;
uniform float _VerticalFlip;
out vec2 vPicture;

void FacePartPlacement() {
  vec2 corner = vec2(ATTRIBUTE_POSITION.x + 1.0, 1.0 - ATTRIBUTE_POSITION.y) * 0.5;
  vec2 offset = (corner * _MainSize - _MainPivot) * _Scale;
  offset.y = -offset.y;
  float c = cos(_Rotation.z), s = sin(_Rotation.z);
  offset = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
  vec2 anchor;
  if (_Use3DAnchor > 0.5) {
    vec4 seen = MATRIX_MVP * inverse(MATRIX_WORLD) * vec4(_AnchorPoint, 1.0);
    anchor = seen.xy / seen.w;
  } else {
    anchor = vec2(_AnchorPoint.x / _VideoSize.x * 2.0 - 1.0, 1.0 - _AnchorPoint.y / _VideoSize.y * 2.0);
  }
  vec2 clip = anchor + offset / _VideoSize * 2.0;
  gl_Position = vec4(clip, 0.0, 1.0);
  vPicture = clip * 0.5 + 0.5;
  VARYING_TEXCOORD0 = vec2(_HorizontalFlip > 0.5 ? 1.0 - corner.x : corner.x,
                           _VerticalFlip > 0.5 ? 1.0 - corner.y : corner.y);
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LutMap;
uniform sampler2D _PictureTex;
uniform float _Opacity;
uniform float _BlendMode;
uniform float _BlendSrc;
uniform float _BlendDst;
in vec2 vPicture;

float Luma(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
vec3 ClipColour(vec3 c) {
  float l = Luma(c), n = min(min(c.r, c.g), c.b), x = max(max(c.r, c.g), c.b);
  if (n < 0.0) c = l + (c - l) * l / max(l - n, 1e-5);
  if (x > 1.0) c = l + (c - l) * (1.0 - l) / max(x - l, 1e-5);
  return c;
}
vec3 SetLuma(vec3 c, float l) { return ClipColour(c + (l - Luma(c))); }
float Sat(vec3 c) { return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b); }
vec3 SetSat(vec3 c, float s) {
  float n = min(min(c.r, c.g), c.b), x = max(max(c.r, c.g), c.b);
  return x > n ? (c - n) * s / (x - n) : vec3(0.0);
}
float Dodge(float b, float s) { return s >= 1.0 ? 1.0 : min(1.0, b / (1.0 - s)); }
float Burn(float b, float s) { return s <= 0.0 ? 0.0 : 1.0 - min(1.0, (1.0 - b) / s); }
float Soft(float b, float s) {
  float d = b <= 0.25 ? ((16.0 * b - 12.0) * b + 4.0) * b : sqrt(b);
  return s <= 0.5 ? b - (1.0 - 2.0 * s) * b * (1.0 - b) : b + (2.0 * s - 1.0) * (d - b);
}
float Hard(float b, float s) { return s <= 0.5 ? b * 2.0 * s : 1.0 - (1.0 - b) * (1.0 - (2.0 * s - 1.0)); }
float Vivid(float b, float s) { return s <= 0.5 ? Burn(b, 2.0 * s) : Dodge(b, 2.0 * s - 1.0); }
float Pin(float b, float s) { return s <= 0.5 ? min(b, 2.0 * s) : max(b, 2.0 * s - 1.0); }
#define PER_CHANNEL(f, b, s) vec3(f(b.r, s.r), f(b.g, s.g), f(b.b, s.b))

vec3 Lut(vec3 b, vec3 s) {
  return vec3(texture(_LutMap, vec2(b.r, s.r)).r, texture(_LutMap, vec2(b.g, s.g)).r, texture(_LutMap, vec2(b.b, s.b)).r);
}

// b the picture, s the part.
vec3 Blend(int mode, vec3 b, vec3 s) {
  if (mode == 3) return SetLuma(SetSat(s, Sat(b)), Luma(b));                   // hue
  if (mode == 4) return SetLuma(SetSat(b, Sat(s)), Luma(b));                   // saturation
  if (mode == 5) return SetLuma(b, Luma(s));                                   // luminosity
  if (mode == 6) return SetLuma(s, Luma(b));                                   // colour
  if (mode == 7) return mix(b, s, 0.5);                                        // blend: the mean
  if (mode == 8) return b + s - 2.0 * b * s;                                   // exclusion
  if (mode == 9) return PER_CHANNEL(Hard, b, s);                               // hard light
  if (mode == 10) return PER_CHANNEL(Vivid, b, s);                             // vivid light
  if (mode == 11) return PER_CHANNEL(Hard, s, b);                              // overlay
  if (mode == 12) return PER_CHANNEL(Burn, b, s);                              // colour burn
  if (mode == 13) return PER_CHANNEL(Dodge, b, s);                             // colour dodge
  if (mode == 14) return PER_CHANNEL(Soft, b, s);                              // soft light
  if (mode == 15) return step(1.0, b + s);                                     // hard mix
  if (mode == 16) return PER_CHANNEL(Pin, b, s);                               // pin light
  if (mode == 17) return clamp(b + 2.0 * s - 1.0, 0.0, 1.0);                   // linear light
  if (mode == 18) return abs(b - s);                                           // difference
  if (mode == 19) return clamp(b + s - 1.0, 0.0, 1.0);                         // linear burn
  if (mode == 20) return clamp(b - s, 0.0, 1.0);                               // subtract
  if (mode == 21) return Lut(b, s);                                            // look-up table
  return s;
}

void FacePartColour() {
  vec4 part = texture(_MainTex, VARYING_TEXCOORD0);
  float a = part.a * _Opacity;
  int mode = int(_BlendMode + 0.5);
  if (mode == 0) {
    FRAGMENT_COLOR = vec4(part.rgb, a);
  } else if (mode == 1) {
    FRAGMENT_COLOR = vec4(mix(vec3(1.0), part.rgb, a), 1.0);
  } else if (mode == 2) {
    FRAGMENT_COLOR = vec4(part.rgb * a, a);
  } else {
    vec3 picture = texture(_PictureTex, vPicture).rgb;
    FRAGMENT_COLOR = vec4(mix(picture, clamp(Blend(mode, picture, part.rgb), 0.0, 1.0), a), 1.0);
  }
}
