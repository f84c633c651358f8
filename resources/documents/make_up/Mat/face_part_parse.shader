// A face part handed to a render by the parse render behaviour, drawn over the quad [-1, 1]: the mask
// _FgTex (the part's colours, its coverage in alpha) at the part's size relative to the detection
// width (_FgRatio: width and height over the width), its pivot (_FgPivot, a fraction of the part's
// size from its top-left corner) on the node as the camera sees it. _ViewAspect (the view's width
// over its height) turns the width-relative height into the view's units.
#VERTEX
uniform vec2 _FgRatio;
uniform vec2 _FgPivot;
uniform float _ViewAspect;

void FacePartParsePlacement() {
  vec2 corner = vec2(ATTRIBUTE_POSITION.x + 1.0, 1.0 - ATTRIBUTE_POSITION.y) * 0.5;
  vec4 origin = MATRIX_MVP * vec4(0.0, 0.0, 0.0, 1.0);
  vec2 offset = (corner - _FgPivot) * _FgRatio * 2.0;
  gl_Position = vec4(origin.xy / origin.w + vec2(offset.x, -offset.y * _ViewAspect), 0.0, 1.0);
  VARYING_TEXCOORD0 = corner;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _FgTex;

void FacePartParseColour() {
  FRAGMENT_COLOR = texture(_FgTex, VARYING_TEXCOORD0);
}
