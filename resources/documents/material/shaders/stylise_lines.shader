// Fragment parts of the single-pass stylisation filters: edges, outlines, their combinations with
// a second texture, tone levels, and the halftone dot screen. Sizes are in pixels (TARGETSIZE,
// ImageSize); a texel is 1 / size.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_DIFFUSE2;
uniform sampler2D _MainTex;
uniform vec2 TARGETSIZE;
uniform vec2 ImageSize;
uniform float POST_EFFECT_ALPHA;
uniform float SIGMA;
uniform float SIGMA_R;
uniform float PRETHRESHOLD;
uniform float THRESHOLD;

float StyliseLuma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

vec2 StyliseTexel(vec2 size) {
  return vec2(1.0) / max(size, vec2(1.0));
}

// The Sobel magnitude of the luminance at uv from the eight neighbours `texel` apart, over 4, so a
// step from black to white gives 1 on both of its sides.
float StyliseSobel(sampler2D image, vec2 uv, vec2 texel) {
  float l[9];
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
      l[(j + 1) * 3 + (i + 1)] = StyliseLuma(texture(image, uv + vec2(float(i), float(j)) * texel).rgb);
  float gx = (l[2] + 2.0 * l[5] + l[8]) - (l[0] + 2.0 * l[3] + l[6]);
  float gy = (l[6] + 2.0 * l[7] + l[8]) - (l[0] + 2.0 * l[1] + l[2]);
  return length(vec2(gx, gy)) / 4.0;
}

// The picture smoothed over 5 x 5 texels: spatial weights exp(-|d|^2 / 8), range weights
// exp(-|c - c0|^2 / (2 sigma_r^2)); the picture itself for sigma_r <= 0.
vec3 StyliseBilateral(vec2 uv, vec2 texel, float sigma_r) {
  vec3 centre = texture(TEXTURE_DIFFUSE, uv).rgb;
  if (sigma_r <= 0.0) return centre;
  vec3 sum = vec3(0.0);
  float weights = 0.0;
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      vec3 c = texture(TEXTURE_DIFFUSE, uv + vec2(float(i), float(j)) * texel).rgb;
      vec3 d = c - centre;
      float w = exp(-float(i * i + j * j) / 8.0) * exp(-dot(d, d) / (2.0 * sigma_r * sigma_r));
      sum += w * c;
      weights += w;
    }
  return sum / weights;
}

// findedge: the edge magnitude of _MainTex in grey; alpha opaque (POST_EFFECT_ALPHA 1) or the
// picture's (0).
void FindEdge() {
  vec2 uv = VARYING_TEXCOORD0;
  float e = clamp(StyliseSobel(_MainTex, uv, StyliseTexel(ImageSize)), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(e), mix(texture(_MainTex, uv).a, 1.0, POST_EFFECT_ALPHA));
}

// outline: 1 - the edge magnitude (dark lines on white), the picture's alpha.
void Outline() {
  vec2 uv = VARYING_TEXCOORD0;
  float e = clamp(StyliseSobel(TEXTURE_DIFFUSE, uv, StyliseTexel(TARGETSIZE)), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(1.0 - e), texture(TEXTURE_DIFFUSE, uv).a);
}

// outline_expand: 1 - the largest edge magnitude at the pixel and at the sixteen points of the
// circles of radius SIGMA / 2 and SIGMA pixels (eight directions each).
void OutlineExpand() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 texel = StyliseTexel(TARGETSIZE);
  float e = StyliseSobel(TEXTURE_DIFFUSE, uv, texel);
  float radius = max(SIGMA, 0.0);
  if (radius > 0.0) {
    for (int ring = 1; ring <= 2; ++ring)
      for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.78539816;
        vec2 at = uv + vec2(cos(a), sin(a)) * radius * float(ring) * 0.5 * texel;
        e = max(e, StyliseSobel(TEXTURE_DIFFUSE, at, texel));
      }
  }
  FRAGMENT_COLOR = vec4(vec3(1.0 - clamp(e, 0.0, 1.0)), texture(TEXTURE_DIFFUSE, uv).a);
}

// outline_combine: the smoothed picture (range width SIGMA_R) with its lines in the colour of
// TEXTURE_DIFFUSE2 (black where it is empty): line = clamp((e - PRETHRESHOLD) / max(THRESHOLD -
// PRETHRESHOLD, 1/255), 0, 1).
void OutlineCombine() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 texel = StyliseTexel(TARGETSIZE);
  vec3 base = StyliseBilateral(uv, texel, SIGMA_R);
  float e = StyliseSobel(TEXTURE_DIFFUSE, uv, texel);
  float line = clamp((e - PRETHRESHOLD) / max(THRESHOLD - PRETHRESHOLD, 1.0 / 255.0), 0.0, 1.0);
  vec3 ink = texture(TEXTURE_DIFFUSE2, uv).rgb;
  FRAGMENT_COLOR = vec4(mix(base, ink, line), texture(TEXTURE_DIFFUSE, uv).a);
}

// comic_combine: the smoothed picture (range width SIGMA_R) with TEXTURE_DIFFUSE2 laid over it by
// its alpha.
void ComicCombine() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 base = StyliseBilateral(uv, StyliseTexel(TARGETSIZE), SIGMA_R);
  vec4 layer = texture(TEXTURE_DIFFUSE2, uv);
  FRAGMENT_COLOR = vec4(mix(base, layer.rgb, layer.a), texture(TEXTURE_DIFFUSE, uv).a);
}

// toon: the luminance l put on four levels q = (floor(4 l) + 0.5) / 4 (at most 0.875), the colour
// scaled by q / l, and black outlines where the edge magnitude rises from 0.2 to 0.4.
void Toon() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 c = texture(TEXTURE_DIFFUSE, uv);
  float l = StyliseLuma(c.rgb);
  float q = (min(floor(l * 4.0), 3.0) + 0.5) / 4.0;
  vec3 toned = l > 1.0 / 255.0 ? clamp(c.rgb * (q / l), 0.0, 1.0) : vec3(q);
  float line = smoothstep(0.2, 0.4, StyliseSobel(TEXTURE_DIFFUSE, uv, StyliseTexel(TARGETSIZE)));
  FRAGMENT_COLOR = vec4(toned * (1.0 - line), mix(c.a, 1.0, POST_EFFECT_ALPHA));
}

uniform float UV_DOT_RADIUS;
uniform float UV_DOT_INTERNAL;
uniform float ANGLE_CHANNEL;
uniform float CONTRAST_FACTOR;
uniform float HALF_TONE_FACTOR;
uniform float SOFT_LIGHT_ALPHA;
uniform float GRADIENT;

// Soft light of `layer` over `base` (per channel: 2 b l + b^2 (1 - 2 l)).
vec3 StyliseSoftLight(vec3 base, vec3 layer) {
  return 2.0 * base * layer + base * base * (1.0 - 2.0 * layer);
}

// light_dot: a dot screen in units of the picture's width (y scaled by height / width), turned by
// ANGLE_CHANNEL degrees, with cells UV_DOT_INTERNAL wide. Each cell's dot takes the picture's colour
// at the cell's centre, tone t = clamp((luma - 0.5) (1 + CONTRAST_FACTOR) + 0.5, 0, 1), and radius
// UV_DOT_RADIUS x mix(1, sqrt(2 (1 - t)), HALF_TONE_FACTOR), none where 1 - t < THRESHOLD; its edge
// is soft over radius / (2 GRADIENT) on each side, the paper between dots white. A zero radius or
// spacing leaves the picture as it is. TEXTURE_DIFFUSE2 is then laid on by soft light, with
// opacity SOFT_LIGHT_ALPHA x its alpha.
void LightDot() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 scene = texture(TEXTURE_DIFFUSE, uv);
  vec3 colour = scene.rgb;
  if (UV_DOT_RADIUS > 0.0 && UV_DOT_INTERNAL > 0.0) {
    float aspect = TARGETSIZE.y / max(TARGETSIZE.x, 1.0);
    float a = radians(ANGLE_CHANNEL);
    mat2 turn = mat2(cos(a), sin(a), -sin(a), cos(a));
    vec2 q = transpose(turn) * vec2(uv.x, uv.y * aspect);
    vec2 centre = (floor(q / UV_DOT_INTERNAL) + 0.5) * UV_DOT_INTERNAL;
    float d = length(q - centre);
    vec2 at = turn * centre;
    vec3 ink = texture(TEXTURE_DIFFUSE, vec2(at.x, at.y / aspect)).rgb;
    float tone = clamp((StyliseLuma(ink) - 0.5) * (1.0 + CONTRAST_FACTOR) + 0.5, 0.0, 1.0);
    float dark = 1.0 - tone;
    float radius = UV_DOT_RADIUS * mix(1.0, sqrt(2.0 * dark), clamp(HALF_TONE_FACTOR, 0.0, 1.0));
    if (dark < THRESHOLD) radius = 0.0;
    float soft = radius / (2.0 * max(GRADIENT, 0.001));
    float cover = radius > 0.0 ? 1.0 - smoothstep(radius - soft, radius + soft, d) : 0.0;
    colour = mix(vec3(1.0), ink, cover);
  }
  vec4 layer = texture(TEXTURE_DIFFUSE2, uv);
  colour = mix(colour, StyliseSoftLight(colour, layer.rgb), clamp(SOFT_LIGHT_ALPHA, 0.0, 1.0) * layer.a);
  FRAGMENT_COLOR = vec4(colour, scene.a);
}
