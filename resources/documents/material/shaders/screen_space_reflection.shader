// Fragment parts of the screen-space reflection (docs/formats.md, "Screen-space reflection"). The
// second colour attachment TEXTURE_FWD_MASK holds per pixel: rg the view-space normal's x and y as
// n * 0.5 + 0.5 (z towards the viewer, from the unit length), b the normalised depth (0 where
// nothing was drawn, else in (0, 1], larger further away), a the reflection mask. The view looks
// down -z; screen directions are texture directions (x right, y up); a depth of 1 spans as much as
// the view's height.
#FRAGMENT
uniform sampler2D TEXTURE_FWD_MASK;
uniform sampler2D TEXTURE_RAYMARCH;
uniform sampler2D TEXTURE_MAINTEX;
uniform sampler2D TEXTURE_REFLECT;
uniform sampler2D TEXTURE_REFLECT_BLUR;
uniform float _MaxDistance;
uniform float _Resolution;
uniform float _Thickness;
uniform float _RefinedSteps;
uniform float _Intensity;
uniform vec2 texSize;
uniform vec2 step;

// A hit place packed into four bytes: x and y in twelve bits each (r: x's high eight, g: x's low four
// and y's high four, b: y's low eight), a the hit's weight (0: no hit).
vec4 PackHit(vec2 at, float weight) {
  ivec2 q = ivec2(clamp(at, 0.0, 1.0) * 4095.0 + 0.5);
  return vec4(float(q.x >> 4), float(((q.x & 15) << 4) | (q.y >> 8)), float(q.y & 255), 0.0) / 255.0 +
         vec4(0.0, 0.0, 0.0, weight);
}

vec2 UnpackHit(vec4 code) {
  ivec3 b = ivec3(code.rgb * 255.0 + 0.5);
  return vec2(float((b.x << 4) | (b.y >> 4)), float(((b.y & 15) << 8) | b.z)) / 4095.0;
}

// The surface data at a place, unfiltered: the texel under it (depths never blend across edges).
vec4 SurfaceAt(vec2 at) {
  ivec2 size = textureSize(TEXTURE_FWD_MASK, 0);
  return texelFetch(TEXTURE_FWD_MASK, clamp(ivec2(at * vec2(size)), ivec2(0), size - 1), 0);
}

// Whether the ray at `depth` lies behind the surface seen at `at`, by more than two steps of the
// stored depth (so a surface never hits itself) and less than _Thickness.
bool BehindSurface(vec2 at, float depth) {
  float seen = SurfaceAt(at).b;
  return seen > 0.0 && depth - seen > 2.0 / 255.0 && depth - seen < _Thickness;
}

// For a masked pixel: the view direction (0, 0, -1) reflected about the normal, marched in steps of
// _Resolution * 0.05 (of the view's height) for at most _MaxDistance (at most 256 steps) until it
// passes behind a surface, then bisected _RefinedSteps times. Writes the hit place and the weight
// mask * (1 - distance / _MaxDistance); nothing where there is no hit.
void SsrRayMarch() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 surface = SurfaceAt(uv);
  FRAGMENT_COLOR = vec4(0.0);
  if (surface.a <= 0.0 || surface.b <= 0.0) return;
  vec2 nxy = surface.rg * 2.0 - 1.0;
  vec3 n = vec3(nxy, sqrt(max(0.0, 1.0 - dot(nxy, nxy))));
  vec3 r = reflect(vec3(0.0, 0.0, -1.0), n);
  float across = length(r.xy);
  if (across < 1e-4) return;
  float aspect = texSize.x / max(texSize.y, 1.0);
  // Screen distance in units of the view's height; a texture step divides x by the aspect.
  vec2 direction = r.xy / across;
  vec2 perUnit = vec2(direction.x / aspect, direction.y);
  float slope = -r.z / across;
  float stepLength = _Resolution * 0.05;
  int steps = int(min(ceil(_MaxDistance / stepLength), 256.0));
  float travelled = 0.0, hitAt = -1.0;
  for (int i = 1; i <= steps; ++i) {
    travelled = float(i) * stepLength;
    vec2 at = uv + perUnit * travelled;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0) break;
    if (BehindSurface(at, surface.b + slope * travelled)) {
      hitAt = travelled;
      break;
    }
  }
  if (hitAt < 0.0) return;
  float low = hitAt - stepLength, high = hitAt;
  int refine = int(clamp(_RefinedSteps, 0.0, 16.0));
  for (int i = 0; i < refine; ++i) {
    float middle = 0.5 * (low + high);
    if (BehindSurface(uv + perUnit * middle, surface.b + slope * middle))
      high = middle;
    else
      low = middle;
  }
  FRAGMENT_COLOR = PackHit(uv + perUnit * high, surface.a * clamp(1.0 - high / _MaxDistance, 0.0, 1.0));
}

// The colour of TEXTURE_MAINTEX where the ray landed, weighted: (colour * weight, weight).
void SsrReflection() {
  vec4 hit = texture(TEXTURE_RAYMARCH, VARYING_TEXCOORD0);
  if (hit.a <= 0.0) {
    FRAGMENT_COLOR = vec4(0.0);
    return;
  }
  vec3 colour = texture(TEXTURE_MAINTEX, UnpackHit(hit)).rgb;
  FRAGMENT_COLOR = vec4(colour * hit.a, hit.a);
}

// One direction of the box blur: the mean of three taps, `step` apart.
void SsrBoxBlur() {
  vec2 uv = VARYING_TEXCOORD0;
  FRAGMENT_COLOR = (texture(TEXTURE_REFLECT, uv - step) + texture(TEXTURE_REFLECT, uv) +
                    texture(TEXTURE_REFLECT, uv + step)) / 3.0;
}

// The picture plus the blurred reflections times _Intensity.
void SsrCollect() {
  vec4 picture = texture(TEXTURE_MAINTEX, VARYING_TEXCOORD0);
  vec4 reflection = texture(TEXTURE_REFLECT_BLUR, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(picture.rgb + reflection.rgb * _Intensity, picture.a);
}
