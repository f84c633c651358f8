// Face liquify: the picture (TEXTURE_DIFFUSE) through the full-view grid, warped by up to twelve
// lenses (slots 0 to 5 and their mirror images 6 to 11). The grid's positions, times the zoom
// (UNIFORM_ZOOMSCALE: 4 takes the grid's -0.25 to 0.25 square to the whole view), are relative view
// points p (-1 to 1, y up). Each fragment samples the picture at p plus the moves of the lenses
// (docs/formats.md, "Face liquify"): for a lens of centre c (UNIFORM_POINTn), unit direction d
// (UNIFORM_FACEDIR_Xn), radius ratio r (UNIFORM_RADIUS_RATIOn), radius R (UNIFORM_RADIUSn.x; 0 switches
// the lens off) and stretches kx, ky (UNIFORM_SCALERATIOXn, UNIFORM_SCALERATIOYn), with
// q = ((p - c).x, (p - c).y a) in half-widths (a = UNIFORM_ASPECTRATIO, height over width), s = q . d,
// t = q . (-d.y, d.x) and rho^2 = (s / (R r.x))^2 + (t / (R r.y))^2: inside the ellipse (rho < 1) with
// w = (1 - rho^2)^2 the point moves to s / (1 + (kx - 1) w), t / (1 + (ky - 1) w) along and across d.
#VERTEX
uniform mat3 UNIFORM_ZOOMSCALE;
out vec2 VARYING_LIQUIFY_POINT;

void LiquifyGridPosition() {
  vec2 p = (UNIFORM_ZOOMSCALE * vec3(ATTRIBUTE_POSITION.xy, 1.0)).xy;
  gl_Position = vec4(p, 0.0, 1.0);
  VARYING_LIQUIFY_POINT = p;
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float UNIFORM_ASPECTRATIO;
uniform float UNIFORM_PICTURE_BOTTOM_UP;
in vec2 VARYING_LIQUIFY_POINT;
uniform vec2 UNIFORM_RADIUS_RATIO0;
uniform vec2 UNIFORM_FACEDIR_X0;
uniform vec2 UNIFORM_POINT0;
uniform float UNIFORM_SCALERATIOX0;
uniform float UNIFORM_SCALERATIOY0;
uniform vec2 UNIFORM_RADIUS0;
uniform vec2 UNIFORM_RADIUS_RATIO1;
uniform vec2 UNIFORM_FACEDIR_X1;
uniform vec2 UNIFORM_POINT1;
uniform float UNIFORM_SCALERATIOX1;
uniform float UNIFORM_SCALERATIOY1;
uniform vec2 UNIFORM_RADIUS1;
uniform vec2 UNIFORM_RADIUS_RATIO2;
uniform vec2 UNIFORM_FACEDIR_X2;
uniform vec2 UNIFORM_POINT2;
uniform float UNIFORM_SCALERATIOX2;
uniform float UNIFORM_SCALERATIOY2;
uniform vec2 UNIFORM_RADIUS2;
uniform vec2 UNIFORM_RADIUS_RATIO3;
uniform vec2 UNIFORM_FACEDIR_X3;
uniform vec2 UNIFORM_POINT3;
uniform float UNIFORM_SCALERATIOX3;
uniform float UNIFORM_SCALERATIOY3;
uniform vec2 UNIFORM_RADIUS3;
uniform vec2 UNIFORM_RADIUS_RATIO4;
uniform vec2 UNIFORM_FACEDIR_X4;
uniform vec2 UNIFORM_POINT4;
uniform float UNIFORM_SCALERATIOX4;
uniform float UNIFORM_SCALERATIOY4;
uniform vec2 UNIFORM_RADIUS4;
uniform vec2 UNIFORM_RADIUS_RATIO5;
uniform vec2 UNIFORM_FACEDIR_X5;
uniform vec2 UNIFORM_POINT5;
uniform float UNIFORM_SCALERATIOX5;
uniform float UNIFORM_SCALERATIOY5;
uniform vec2 UNIFORM_RADIUS5;
uniform vec2 UNIFORM_RADIUS_RATIO6;
uniform vec2 UNIFORM_FACEDIR_X6;
uniform vec2 UNIFORM_POINT6;
uniform float UNIFORM_SCALERATIOX6;
uniform float UNIFORM_SCALERATIOY6;
uniform vec2 UNIFORM_RADIUS6;
uniform vec2 UNIFORM_RADIUS_RATIO7;
uniform vec2 UNIFORM_FACEDIR_X7;
uniform vec2 UNIFORM_POINT7;
uniform float UNIFORM_SCALERATIOX7;
uniform float UNIFORM_SCALERATIOY7;
uniform vec2 UNIFORM_RADIUS7;
uniform vec2 UNIFORM_RADIUS_RATIO8;
uniform vec2 UNIFORM_FACEDIR_X8;
uniform vec2 UNIFORM_POINT8;
uniform float UNIFORM_SCALERATIOX8;
uniform float UNIFORM_SCALERATIOY8;
uniform vec2 UNIFORM_RADIUS8;
uniform vec2 UNIFORM_RADIUS_RATIO9;
uniform vec2 UNIFORM_FACEDIR_X9;
uniform vec2 UNIFORM_POINT9;
uniform float UNIFORM_SCALERATIOX9;
uniform float UNIFORM_SCALERATIOY9;
uniform vec2 UNIFORM_RADIUS9;
uniform vec2 UNIFORM_RADIUS_RATIO10;
uniform vec2 UNIFORM_FACEDIR_X10;
uniform vec2 UNIFORM_POINT10;
uniform float UNIFORM_SCALERATIOX10;
uniform float UNIFORM_SCALERATIOY10;
uniform vec2 UNIFORM_RADIUS10;
uniform vec2 UNIFORM_RADIUS_RATIO11;
uniform vec2 UNIFORM_FACEDIR_X11;
uniform vec2 UNIFORM_POINT11;
uniform float UNIFORM_SCALERATIOX11;
uniform float UNIFORM_SCALERATIOY11;
uniform vec2 UNIFORM_RADIUS11;

// The move of one lens at p, in relative view coordinates.
vec2 LiquifyLensMove(vec2 p, vec2 ratio, vec2 direction, vec2 centre, float kx, float ky, vec2 radius) {
  float a = UNIFORM_ASPECTRATIO > 0.0 ? UNIFORM_ASPECTRATIO : 1.0;
  vec2 axes = radius.x * ratio;
  if (radius.x <= 0.0 || axes.x <= 0.0 || axes.y <= 0.0) return vec2(0.0);
  float len = length(direction);
  vec2 d = len > 0.0 ? direction / len : vec2(1.0, 0.0);
  vec2 e = vec2(-d.y, d.x);
  vec2 q = vec2(p.x - centre.x, (p.y - centre.y) * a);
  float s = dot(q, d), t = dot(q, e);
  float rho2 = (s / axes.x) * (s / axes.x) + (t / axes.y) * (t / axes.y);
  if (rho2 >= 1.0) return vec2(0.0);
  float w = (1.0 - rho2) * (1.0 - rho2);
  float sx = max(1.0 + (kx - 1.0) * w, 0.05), sy = max(1.0 + (ky - 1.0) * w, 0.05);
  vec2 move = (s / sx - s) * d + (t / sy - t) * e;
  return vec2(move.x, move.y / a);
}

void LiquifySample() {
  vec2 p = VARYING_LIQUIFY_POINT;
  vec2 moved = p;
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO0, UNIFORM_FACEDIR_X0, UNIFORM_POINT0, UNIFORM_SCALERATIOX0, UNIFORM_SCALERATIOY0, UNIFORM_RADIUS0);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO1, UNIFORM_FACEDIR_X1, UNIFORM_POINT1, UNIFORM_SCALERATIOX1, UNIFORM_SCALERATIOY1, UNIFORM_RADIUS1);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO2, UNIFORM_FACEDIR_X2, UNIFORM_POINT2, UNIFORM_SCALERATIOX2, UNIFORM_SCALERATIOY2, UNIFORM_RADIUS2);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO3, UNIFORM_FACEDIR_X3, UNIFORM_POINT3, UNIFORM_SCALERATIOX3, UNIFORM_SCALERATIOY3, UNIFORM_RADIUS3);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO4, UNIFORM_FACEDIR_X4, UNIFORM_POINT4, UNIFORM_SCALERATIOX4, UNIFORM_SCALERATIOY4, UNIFORM_RADIUS4);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO5, UNIFORM_FACEDIR_X5, UNIFORM_POINT5, UNIFORM_SCALERATIOX5, UNIFORM_SCALERATIOY5, UNIFORM_RADIUS5);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO6, UNIFORM_FACEDIR_X6, UNIFORM_POINT6, UNIFORM_SCALERATIOX6, UNIFORM_SCALERATIOY6, UNIFORM_RADIUS6);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO7, UNIFORM_FACEDIR_X7, UNIFORM_POINT7, UNIFORM_SCALERATIOX7, UNIFORM_SCALERATIOY7, UNIFORM_RADIUS7);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO8, UNIFORM_FACEDIR_X8, UNIFORM_POINT8, UNIFORM_SCALERATIOX8, UNIFORM_SCALERATIOY8, UNIFORM_RADIUS8);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO9, UNIFORM_FACEDIR_X9, UNIFORM_POINT9, UNIFORM_SCALERATIOX9, UNIFORM_SCALERATIOY9, UNIFORM_RADIUS9);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO10, UNIFORM_FACEDIR_X10, UNIFORM_POINT10, UNIFORM_SCALERATIOX10, UNIFORM_SCALERATIOY10, UNIFORM_RADIUS10);
  moved += LiquifyLensMove(p, UNIFORM_RADIUS_RATIO11, UNIFORM_FACEDIR_X11, UNIFORM_POINT11, UNIFORM_SCALERATIOX11, UNIFORM_SCALERATIOY11, UNIFORM_RADIUS11);
  // Pictures are stored top row first (the camera frame, image files); a render target bottom row first
  // (UNIFORM_PICTURE_BOTTOM_UP 1).
  float v = UNIFORM_PICTURE_BOTTOM_UP > 0.5 ? (moved.y + 1.0) * 0.5 : (1.0 - moved.y) * 0.5;
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, vec2((moved.x + 1.0) * 0.5, v));
}
