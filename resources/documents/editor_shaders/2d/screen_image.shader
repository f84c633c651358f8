// Screen images: a picture (_BlendTex) on a quad laid on the screen (x and y from -1 to 1), scaled by
// _ScreenScale, which the node's screen transform sets so that the picture covers the window with its
// aspect kept, centred: _ScreenScale = (max(1, T / W), max(1, W / T)) with T = _TextureRatio and
// W = _WindowRatio (docs/formats.md, "Screen images").
#VERTEX
uniform vec2 _ScreenScale;

void ScreenImagePosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy * _ScreenScale, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

// Screen backgrounds: the quad fills the window whatever its scale; the picture repeats at its own
// pixel size, _XRepeat = window width / picture width times across and _YRepeat = window height /
// picture height times up, softened by a five-tap cross of one pixel's step (_GaussianStep = one over
// the window's width and height): colour = 1/2 c(u) + 1/8 (c(u + sx) + c(u - sx) + c(u + sy) + c(u - sy))
// for c(u) = _BlendTex at fract(u * (_XRepeat, _YRepeat)).
void ScreenBackgroundPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _BlendTex;
uniform float _WindowRatio;
uniform float _TextureRatio;
uniform float _XRepeat;
uniform float _YRepeat;
uniform vec2 _GaussianStep;

void ScreenImageSample() {
  FRAGMENT_COLOR = texture(_BlendTex, VARYING_TEXCOORD0);
}

vec4 TiledBackground(vec2 uv) {
  return texture(_BlendTex, fract(uv * vec2(_XRepeat, _YRepeat)));
}

void ScreenBackgroundSample() {
  vec2 sx = vec2(_GaussianStep.x, 0.0);
  vec2 sy = vec2(0.0, _GaussianStep.y);
  vec2 uv = VARYING_TEXCOORD0;
  FRAGMENT_COLOR = 0.5 * TiledBackground(uv) +
                   0.125 * (TiledBackground(uv + sx) + TiledBackground(uv - sx) + TiledBackground(uv + sy) +
                            TiledBackground(uv - sy));
}
