// Vertex parts that take positions as clip-space points, without a camera transform: the inspection
// points and the line effect's lines, given in relative picture coordinates, and the masks whose
// callers work out where they land on the picture. Points are POINT_SIZE pixels wide.
#VERTEX
uniform float POINT_SIZE;

void ClipSpacePosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

// The same with the texture coordinate turned upside down (v becomes 1 - v).
void ClipSpacePositionFlipped() {
  ClipSpacePosition();
  VARYING_TEXCOORD0 = vec2(ATTRIBUTE_TEXCOORD0.x, 1.0 - ATTRIBUTE_TEXCOORD0.y);
}

void ClipSpacePoint() {
  ClipSpacePosition();
  gl_PointSize = POINT_SIZE;
}

// Fragment parts: the one colour of points and lines.
#FRAGMENT
uniform vec4 POINT_COLOR;

void PointColor() {
  FRAGMENT_COLOR = POINT_COLOR;
}
