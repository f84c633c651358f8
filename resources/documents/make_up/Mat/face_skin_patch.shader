// The skin patch over a segmented face part, drawn over the quad [-1, 1] that stands for the part's
// mask (corner (u, v), v from the top). The mask-to-image matrix (rows _MatFgToBg1-3, row vectors
// (u, v, 1)) places each corner on the image (origin bottom left, y up, size 1), which the view
// spans. The patch is the mean of the picture _BgTex (top row first, as the camera picture is
// handed over) at the four skin anchors _BgAnchor1-4 (detection pixels of _BgSize), laid over the
// part with the mask's coverage raised by _AlphaAdjust.
#VERTEX
uniform vec3 _MatFgToBg1;
uniform vec3 _MatFgToBg2;
uniform vec3 _MatFgToBg3;

void SkinPatchPlacement() {
  vec2 corner = vec2(ATTRIBUTE_POSITION.x + 1.0, 1.0 - ATTRIBUTE_POSITION.y) * 0.5;
  vec3 p = vec3(corner, 1.0);
  vec2 image = vec2(dot(p, vec3(_MatFgToBg1.x, _MatFgToBg2.x, _MatFgToBg3.x)),
                    dot(p, vec3(_MatFgToBg1.y, _MatFgToBg2.y, _MatFgToBg3.y)));
  gl_Position = vec4(image * 2.0 - 1.0, 0.0, 1.0);
  VARYING_TEXCOORD0 = corner;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _FgTex;
uniform sampler2D _BgTex;
uniform vec2 _BgAnchor1;
uniform vec2 _BgAnchor2;
uniform vec2 _BgAnchor3;
uniform vec2 _BgAnchor4;
uniform vec2 _BgSize;
uniform float _AlphaAdjust;

void SkinPatchColour() {
  vec3 skin = texture(_BgTex, _BgAnchor1 / _BgSize).rgb + texture(_BgTex, _BgAnchor2 / _BgSize).rgb +
              texture(_BgTex, _BgAnchor3 / _BgSize).rgb + texture(_BgTex, _BgAnchor4 / _BgSize).rgb;
  float coverage = clamp(texture(_FgTex, VARYING_TEXCOORD0).a * _AlphaAdjust, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(skin * 0.25, coverage);
}
