// The face lift's lenses on the GPU (docs:facelift/shaders/lenses.shader), the same formulas as the
// processor side (src/facelift: Len, EllipseLen, utils) so that picture and landmarks agree.
//
// Every warp is a backward map: the output point p samples the input at p plus the summed
// displacement of the lenses at p. Points are relative coordinates (x from -1 at the left edge to 1
// at the right, y from -1 at the bottom to 1 at the top); `aspect` is the render's height over its
// width (UNIFORM_RATIOASPECT): distances that decide whether a point lies inside a lens multiply the
// y difference by it, so lenses stay round on any screen. Where a formula would divide by zero the
// lens moves nothing, as on the processor side. Functions of both stages: a grid material calls them
// per vertex, a full-screen pass per fragment.
#COMMON
const float LENS_EPS = 0.00001;
const float LEN_ASPECT_REF = 1.765;
const float LEN_GUARD = 0.0001;

// The unit face direction from the eye centre of landmark 77 (rightEye) to that of 74 (leftEye).
vec2 FaceDirection(vec2 leftEye, vec2 rightEye, float aspect) {
  vec2 v = leftEye - rightEye;
  v.y *= aspect;
  float l = length(v);
  return l > 0.0 ? v / l : vec2(1.0, 0.0);
}

// ---- Len: the push lens on a source landmark towards its target.
struct LenLens {
  vec2 srcToUse;  // the source, y times aspect
  vec2 push;      // the negated push direction (deltax, deltay)
  float delta;    // push length
  float radius;
  vec2 dirFaceX;  // the unit source-to-target direction along the face direction
  vec2 dirFaceY;  // and across it
};

// param: push along and across the face direction (paramX, paramY); coef: strength x rate.
LenLens InitLen(vec2 src, vec2 dst, vec2 param, float radiusfactor, vec2 facedir, float coef, float aspect) {
  LenLens lens;
  vec2 d = param * coef;
  float deltaFactor = sqrt(d.x * d.x + d.y * d.y * aspect * aspect);
  lens.push = -d / (deltaFactor + LEN_GUARD);
  lens.srcToUse = vec2(src.x, src.y * aspect);
  vec2 dir = vec2(dst.x, dst.y * aspect) - lens.srcToUse;
  dir.y /= LEN_ASPECT_REF;
  float dirLen = length(dir);
  lens.delta = deltaFactor * dirLen;
  lens.radius = radiusfactor * dirLen;
  dir = dirLen > LENS_EPS ? dir / dirLen : vec2(0.0);
  lens.dirFaceX = dot(dir, facedir) * facedir;
  lens.dirFaceY = dir - lens.dirFaceX;
  return lens;
}

vec2 LenDisplacement(LenLens lens, vec2 p, float aspect) {
  if (!(aspect > 0.0)) return vec2(0.0);
  float r = length(vec2(p.x, p.y * aspect) - lens.srcToUse);
  if (r > lens.radius || abs(lens.radius) < LENS_EPS) return vec2(0.0);
  float dist = lens.radius * lens.radius - r * r;
  float t = r - lens.delta;
  float share = dist + t * t > 0.0 ? dist / (dist + t * t) : 0.0;
  vec2 w = share * share * lens.delta * lens.push;
  vec2 move = w.x * lens.dirFaceX + w.y * lens.dirFaceY;
  return vec2(move.x, move.y / aspect * LEN_ASPECT_REF);
}

// One lens from its points (source.xy, target.xy) and parameters (paramX, paramY, radiusfactor).
vec2 LenWarp(vec2 p, vec4 points, vec3 param, vec2 facedir, float coef, float aspect) {
  return LenDisplacement(InitLen(points.xy, points.zw, param.xy, param.z, facedir, coef, aspect), p, aspect);
}

// ---- Key-point blending: a lens module whose lenses sit on key points (the face, chin and hairline
// sections) moves each key point by exactly what its own lens gives there, and blends between key
// points by the inverse fourth power of the distance within each lens's radius (so the nearest key
// points lead, as the landmark side fills between neighbours), fading out within KEY_FADE of the last
// key point; so a landmark moves on the picture as on the landmark side.
const float KEY_FADE = 0.12;
const float KEY_EPS = 0.002;

struct KeyBlend {
  vec2 sum;
  float weights;
};

KeyBlend NoKeys() {
  return KeyBlend(vec2(0.0), 0.0);
}

// Adds key point `key`, moving by `move`, with the reach `radius`, to the blend at p.
void AddKeyMove(inout KeyBlend blend, float radius, vec2 key, vec2 move, vec2 p, float aspect) {
  if (radius <= LENS_EPS) return;
  vec2 off = p - key;
  float d = length(vec2(off.x, off.y * aspect));
  if (d >= radius) return;
  float t = d / radius;
  float reach = (1.0 - t * t) * (1.0 - t * t);
  float d2 = d * d + KEY_EPS * KEY_EPS;
  float w = reach / (d2 * d2);
  blend.sum += w * move;
  blend.weights += w;
}

// Adds the lens on key point `key` (its source) to the blend at p: the key moves by its own lens.
void AddKeyLens(inout KeyBlend blend, LenLens lens, vec2 key, vec2 p, float aspect) {
  AddKeyMove(blend, lens.radius, key, LenDisplacement(lens, key, aspect), p, aspect);
}

vec2 BlendedMove(KeyBlend blend) {
  return blend.sum / (blend.weights + 1.0 / (KEY_FADE * KEY_FADE * KEY_FADE * KEY_FADE));
}

// ---- EllipseLen: the oblique elliptic scale lens round four landmarks.
struct EllipseLens {
  vec2 center;
  vec2 facedir;
  float ellipseAlpha;
  float scale;
  float rm;  // radius of the scaled core
  float r;   // inner radius before scaling
  float R;   // outer radius
  bool live;  // false where the set-up found no lens to make (or one that moves nothing)
};

// param: (intensity, ellipse factor); radiusfactor: (outer, inner) factors of the width.
EllipseLens FinishEllipse(vec2 top, vec2 bottom, vec2 left, vec2 right, vec2 facedir, float coef, vec2 param,
                          vec2 radiusfactor, float width, float ratio) {
  EllipseLens lens;
  lens.R = width * radiusfactor.x;
  lens.r = width * radiusfactor.y;
  lens.center = (top + bottom + left + right) * 0.25;
  lens.facedir = facedir;
  lens.ellipseAlpha = ratio;
  lens.scale = lens.r > 0.0 ? (lens.R - lens.r) / lens.r * param.x * coef : 0.0;
  lens.rm = lens.r * (1.0 + lens.scale);
  lens.live = lens.r > 0.0 && ratio > 0.0 && lens.scale > -1.0 && lens.scale != 0.0;
  return lens;
}

EllipseLens InitEyeEllipse(vec2 top, vec2 bottom, vec2 left, vec2 right, vec2 facedir, float coef, vec2 param,
                           vec2 radiusfactor, float aspect) {
  float dx = distance(right, left);
  float dy = distance(top, bottom);
  float divisor = dy * param.y * aspect;
  float ratio = clamp(divisor != 0.0 ? dx / divisor : 5.0, 0.2, 5.0);
  return FinishEllipse(top, bottom, left, right, facedir, coef, param, radiusfactor, dx * aspect, ratio);
}

// dyAdd: extra height added on both lips.
EllipseLens InitMouthEllipse(vec2 top, vec2 bottom, vec2 left, vec2 right, vec2 facedir, float coef, vec2 param,
                             vec2 radiusfactor, float dyAdd) {
  float dx = distance(right, left);
  float dy = distance(top, bottom) + 2.0 * dyAdd;
  float product = dy > 0.0 ? dx / dy * param.y : 0.0;
  return FinishEllipse(top, bottom, left, right, facedir, coef, param, radiusfactor, dx,
                       product > 0.0 ? sqrt(product) : 0.0);
}

vec2 EllipseDisplacement(EllipseLens lens, vec2 p, float aspect) {
  if (!lens.live) return vec2(0.0);
  vec2 offset = p - lens.center;
  vec2 v = vec2(offset.x, offset.y * aspect);
  vec2 u = vec2(dot(v, lens.facedir), (-v.x * lens.facedir.y + v.y * lens.facedir.x) * lens.ellipseAlpha);
  float d = length(u);
  float alpha = 0.0;
  if (d <= lens.rm) {
    alpha = 1.0 / (1.0 + lens.scale) - 1.0;
  } else if (d <= lens.R) {
    float percent = (lens.R - d) / (lens.R - lens.rm);
    alpha = (lens.R - percent * (lens.R - lens.r)) / d - 1.0;
  }
  return offset * alpha;
}

// ---- The radial scale warp: the sampling position of p, pulled towards the centre (unchanged on
// and beyond the radius and at the centre itself).
vec2 ScaleWarp(vec2 p, vec2 center, float radius, float scaleRatio, float aspect) {
  vec2 offset = p - center;
  float r = length(vec2(offset.x, offset.y * aspect));
  if (!(r < radius) || r < LENS_EPS) return p;
  float falloff = r / radius - 1.0;
  return center + (1.0 - scaleRatio * falloff * falloff) * offset;
}

// ---- The triangle warp: inside the origin triangle (edges included) the same barycentric mix of
// the target's vertices, outside p itself.
float TriangleSide(vec2 start, vec2 end, vec2 q) {
  return (end.y - start.y) * (q.x - start.x) - (end.x - start.x) * (q.y - start.y);
}

// Whether p lies inside the triangle (edges included) and the triangle is not degenerate.
bool InsideProperTriangle(vec2 a, vec2 b, vec2 c, vec2 p) {
  float area = TriangleSide(a, b, c);
  if (abs(area) < LENS_EPS * LENS_EPS) return false;
  return area * TriangleSide(a, b, p) >= 0.0 && TriangleSide(b, c, a) * TriangleSide(b, c, p) >= 0.0 &&
         TriangleSide(c, a, b) * TriangleSide(c, a, p) >= 0.0;
}

vec2 WarpByTriangle(vec2 o0, vec2 o1, vec2 o2, vec2 t0, vec2 t1, vec2 t2, vec2 p) {
  if (TriangleSide(o0, o1, o2) * TriangleSide(o0, o1, p) < 0.0) return p;
  if (TriangleSide(o1, o2, o0) * TriangleSide(o1, o2, p) < 0.0) return p;
  if (TriangleSide(o2, o0, o1) * TriangleSide(o2, o0, p) < 0.0) return p;
  float area = TriangleSide(o1, o2, o0);
  if (abs(area) < LENS_EPS * LENS_EPS) return t0;
  float w0 = TriangleSide(o1, o2, p) / area;
  float w1 = TriangleSide(o2, o0, p) / TriangleSide(o2, o0, o1);
  return w0 * t0 + w1 * t1 + (1.0 - w0 - w1) * t2;
}

// Where a relative point lies on a texture whose first row is the picture's top (a grid drawn
// without flip samples so).
vec2 RelativeToTexcoord(vec2 q) {
  return vec2((q.x + 1.0) * 0.5, (1.0 - q.y) * 0.5);
}
