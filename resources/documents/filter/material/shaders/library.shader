// Fragment parts of the library filters, one function a filter, each reading the picture in
// TEXTURE_DIFFUSE. The picture is read clamped to its border: outside it is transparent black
// (OpenGL ES 3.0 has no border colour, so LibrarySample decides).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D MIX_TEXTURE;
uniform float AlPHA;
uniform float BRIGHTNESS;
uniform float ASPECT_RATIO;
uniform float RADIUS;
uniform float SCALE;
uniform float COUNT;
uniform float CONTRAST;
uniform float MAX_BIAS;
uniform float SPEED;
uniform float RATIOASPECT;
uniform float UNIFORM_SCALE;
uniform float SPACE;
uniform float SATURATION;
uniform float SHARPNESS;
uniform vec2 PIXEL_OFFSETS;
uniform float EDGE_STRENGTH;
uniform float AMPLIFY_SCALE;
uniform float UNIFORM_THRESHOLD;
uniform vec4 RED_TONING;
uniform vec4 GREEN_TONING;
uniform vec4 BLUE_TONING;

vec4 LibrarySample(vec2 uv) {
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return vec4(0.0);
  return texture(TEXTURE_DIFFUSE, uv);
}

float LibraryLuma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

// The picture with the background mixed over it by AlPHA.
void AddBlendFilter() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  vec4 mixed = texture(MIX_TEXTURE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mix(c.rgb, mixed.rgb, AlPHA), c.a);
}

// BRIGHTNESS added to every channel (0 keeps the picture).
void BrightnessFilter() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(clamp(c.rgb + BRIGHTNESS, 0.0, 1.0), c.a);
}

// A bulge of RADIUS (in picture heights) about the centre, SCALE its strength, round on screen.
void BulgeDistortion() {
  vec2 d = (VARYING_TEXCOORD0 - 0.5) * vec2(ASPECT_RATIO, 1.0);
  float r = length(d);
  if (r < RADIUS) {
    float k = 1.0 - (RADIUS - r) / RADIUS * SCALE;
    d *= k * k;
  }
  FRAGMENT_COLOR = LibrarySample(d / vec2(ASPECT_RATIO, 1.0) + 0.5);
}

// The colours inverted by COUNT (1: fully).
void ColorInvertFilter() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mix(c.rgb, 1.0 - c.rgb, COUNT), c.a);
}

// The distance from mid grey scaled by 1 + CONTRAST (0 keeps the picture).
void ContrastFilter() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(clamp((c.rgb - 0.5) * (1.0 + CONTRAST) + 0.5, 0.0, 1.0), c.a);
}

// A dizzy double picture: the picture and a copy enlarged about the centre by up to MAX_BIAS, the
// enlargement swinging with COUNT * SPEED.
void Fainted() {
  float bias = MAX_BIAS * (0.5 + 0.5 * sin(COUNT * SPEED * 6.2831853));
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  vec4 copy = LibrarySample((VARYING_TEXCOORD0 - 0.5) / (1.0 + bias) + 0.5);
  FRAGMENT_COLOR = mix(c, copy, 0.5);
}

// The picture in a grid of `cells` tiles, each the picture's centre in the tile's proportions,
// parted by a white line of the same pixel width across and down (RATIOASPECT: height / width).
vec4 LibraryTiles(vec2 cells) {
  vec2 at = VARYING_TEXCOORD0 * cells;
  vec2 t = fract(at);
  vec2 line = vec2(0.004, 0.004 / RATIOASPECT) * cells;
  if (any(lessThan(t, line)) || any(greaterThan(t, 1.0 - line))) return vec4(1.0);
  float widen = (cells.y / cells.x);  // the tile's width over its height, relative to the picture's
  vec2 span = widen > 1.0 ? vec2(1.0, 1.0 / widen) : vec2(widen, 1.0);
  return LibrarySample(0.5 + (t - 0.5) * span);
}
void FourImg() {
  FRAGMENT_COLOR = LibraryTiles(vec2(2.0, 2.0));
}
void SixImg() {
  FRAGMENT_COLOR = LibraryTiles(vec2(2.0, 3.0));
}

// The left of UNIFORM_SCALE (a fraction of the width) mirrored onto the right.
void Mirror() {
  vec2 uv = VARYING_TEXCOORD0;
  if (uv.x > UNIFORM_SCALE) uv.x = 2.0 * UNIFORM_SCALE - uv.x;
  FRAGMENT_COLOR = LibrarySample(uv);
}

// A zoom blur towards the centre: twelve reads SPACE apart along the way to it.
void RadialBlur() {
  vec2 d = VARYING_TEXCOORD0 - 0.5;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 12; ++i) sum += LibrarySample(0.5 + d * (1.0 - SPACE * float(i)));
  FRAGMENT_COLOR = sum / 12.0;
}

// Grey: the luma on a ramp of slope tan(3 * COUNT) about mid grey (1 at the default pi / 12).
void RgbToGray() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  float grey = clamp(0.5 + (LibraryLuma(c.rgb) - 0.5) * tan(3.0 * COUNT), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(grey), c.a);
}

// The colours pulled towards their luma: SATURATION 1 keeps them, 0 makes grey.
void SaturationFilter() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(clamp(mix(vec3(LibraryLuma(c.rgb)), c.rgb, SATURATION), 0.0, 1.0), c.a);
}

// The picture less SHARPNESS times its Laplacian over the four neighbours PIXEL_OFFSETS away.
void Sharpen() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 c = texture(TEXTURE_DIFFUSE, uv);
  vec3 around = texture(TEXTURE_DIFFUSE, uv + vec2(PIXEL_OFFSETS.x, 0.0)).rgb +
                texture(TEXTURE_DIFFUSE, uv - vec2(PIXEL_OFFSETS.x, 0.0)).rgb +
                texture(TEXTURE_DIFFUSE, uv + vec2(0.0, PIXEL_OFFSETS.y)).rgb +
                texture(TEXTURE_DIFFUSE, uv - vec2(0.0, PIXEL_OFFSETS.y)).rgb;
  FRAGMENT_COLOR = vec4(clamp(c.rgb + SHARPNESS * (4.0 * c.rgb - around), 0.0, 1.0), c.a);
}

// White edges on black: the Sobel gradient of the luma over PIXEL_OFFSETS, times EDGE_STRENGTH.
void Sobel() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 o = PIXEL_OFFSETS;
  float l[9];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      l[j * 3 + i] = LibraryLuma(texture(TEXTURE_DIFFUSE, uv + vec2(float(i - 1), float(j - 1)) * o).rgb);
  float gx = (l[2] + 2.0 * l[5] + l[8]) - (l[0] + 2.0 * l[3] + l[6]);
  float gy = (l[6] + 2.0 * l[7] + l[8]) - (l[0] + 2.0 * l[1] + l[2]);
  float edge = clamp(length(vec2(gx, gy)) * EDGE_STRENGTH, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(edge), 1.0);
}

// A ghost of the picture leaving it: a copy enlarged by COUNT * AMPLIFY_SCALE percent, fading as it
// grows (COUNT 0: the picture).
void SoulHit() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  float grow = 1.0 + COUNT * AMPLIFY_SCALE * 0.01;
  vec4 ghost = LibrarySample((VARYING_TEXCOORD0 - 0.5) / grow + 0.5);
  FRAGMENT_COLOR = mix(c, ghost, 0.4 * (1.0 - clamp(COUNT, 0.0, 1.0)));
}

// The middle stretched outwards: each axis read nearer the centre the nearer it lies to it.
void StretchDistortion() {
  vec2 d = (VARYING_TEXCOORD0 - 0.5) * 2.0;
  vec2 a = abs(d);
  a = a * (0.5 + 0.5 * smoothstep(0.0, 1.0, a));
  FRAGMENT_COLOR = LibrarySample(sign(d) * a * 0.5 + 0.5);
}

// Black and white: white where the luma reaches UNIFORM_THRESHOLD.
void Thresholding() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(vec3(step(UNIFORM_THRESHOLD, LibraryLuma(c.rgb))), c.a);
}

// Each channel a mix of the colour: (r, g, b, 1) dotted with its row.
void Toning() {
  vec4 c = LibrarySample(VARYING_TEXCOORD0);
  vec4 rgb1 = vec4(c.rgb, 1.0);
  vec3 toned = vec3(dot(RED_TONING, rgb1), dot(GREEN_TONING, rgb1), dot(BLUE_TONING, rgb1));
  FRAGMENT_COLOR = vec4(clamp(toned, 0.0, 1.0), c.a);
}

// The picture's middle half side by side with its mirror image.
void TwoMirror() {
  vec2 uv = VARYING_TEXCOORD0;
  uv.x = uv.x < 0.5 ? uv.x + 0.25 : 1.25 - uv.x;
  FRAGMENT_COLOR = LibrarySample(uv);
}

// Rings spreading from the centre, moving outwards with COUNT.
void WaterRipple() {
  vec2 d = VARYING_TEXCOORD0 - 0.5;
  float r = length(d);
  vec2 along = r > 0.0 ? d / r : vec2(0.0);
  FRAGMENT_COLOR = LibrarySample(VARYING_TEXCOORD0 + along * sin(r * 60.0 - COUNT * 6.0) * 0.004);
}
