// Fragment parts of morphological anti-aliasing, three passes (docs/formats.md, "Anti-aliasing").
// PIXEL_SIZE is one texel of the picture in texture coordinates; "above" is +y in texture
// coordinates, "left" is -x.
//   MlaaEdges: red marks an edge on the pixel's left, green one above it, where the luma
//   (0.2126 r + 0.7152 g + 0.0722 b) steps by more than a tenth.
//   MlaaBlendWeights: for each edge of the pixel (its flags read in TEXTURE_DIFFUSE), how far the
//   edge runs each way (searched texel by texel in TEXTURE_DIFFUSE_POINT, up to 32 texels), and the
//   area of the pixel that the run's line covers, read in TEXTURE_AREAMAP (33 x 33: distance to the
//   first end across, to the second end down): red weighs the edge above, blue the edge on the left.
//   MlaaNeighborBlend: the picture (TEXTURE_DIFFUSE) mixed with each neighbour across an edge by
//   that edge's weight (TEXTURE_NEIGHBOR_BLEND): the pixel's own for the edges above and on the
//   left, the neighbour's for the edges below and on the right.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_AREAMAP;
uniform sampler2D TEXTURE_DIFFUSE_POINT;
uniform sampler2D TEXTURE_NEIGHBOR_BLEND;
uniform vec2 PIXEL_SIZE;

const int kMlaaSearch = 32;
const float kMlaaAreaSide = 33.0;

float MlaaLuma(vec3 c) {
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

void MlaaEdges() {
  float here = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb);
  float left = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(PIXEL_SIZE.x, 0.0)).rgb);
  float above = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(0.0, PIXEL_SIZE.y)).rgb);
  vec2 edges = step(vec2(0.1), abs(vec2(here - left, here - above)));
  FRAGMENT_COLOR = vec4(edges, 0.0, 1.0);
}

// How many texels further the edge flagged in `channel` runs from the pixel along `direction`.
float MlaaSearch(vec2 direction, int channel) {
  float distance = 0.0;
  for (int i = 1; i <= kMlaaSearch; ++i) {
    vec4 e = texture(TEXTURE_DIFFUSE_POINT, VARYING_TEXCOORD0 + direction * PIXEL_SIZE * float(i));
    if ((channel == 0 ? e.r : e.g) < 0.5) break;
    distance = float(i);
  }
  return distance;
}

float MlaaArea(float first, float second) {
  return texture(TEXTURE_AREAMAP, (vec2(first, second) + 0.5) / kMlaaAreaSide).r;
}

void MlaaBlendWeights() {
  vec4 e = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 weights = vec4(0.0);
  if (e.g > 0.5) weights.r = MlaaArea(MlaaSearch(vec2(-1.0, 0.0), 1), MlaaSearch(vec2(1.0, 0.0), 1));
  if (e.r > 0.5) weights.b = MlaaArea(MlaaSearch(vec2(0.0, 1.0), 0), MlaaSearch(vec2(0.0, -1.0), 0));
  FRAGMENT_COLOR = weights;
}

void MlaaNeighborBlend() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 up = vec2(0.0, PIXEL_SIZE.y), across = vec2(PIXEL_SIZE.x, 0.0);
  vec4 own = texture(TEXTURE_NEIGHBOR_BLEND, uv);
  float towardsAbove = own.r, towardsLeft = own.b;
  float towardsBelow = texture(TEXTURE_NEIGHBOR_BLEND, uv - up).r;
  float towardsRight = texture(TEXTURE_NEIGHBOR_BLEND, uv + across).b;
  float total = towardsAbove + towardsBelow + towardsLeft + towardsRight;
  vec4 here = texture(TEXTURE_DIFFUSE, uv);
  if (total <= 0.0) {
    FRAGMENT_COLOR = here;
    return;
  }
  float scale = total > 1.0 ? 1.0 / total : 1.0;
  vec4 mixed = here * (1.0 - total * scale);
  mixed += texture(TEXTURE_DIFFUSE, uv + up) * towardsAbove * scale;
  mixed += texture(TEXTURE_DIFFUSE, uv - up) * towardsBelow * scale;
  mixed += texture(TEXTURE_DIFFUSE, uv - across) * towardsLeft * scale;
  mixed += texture(TEXTURE_DIFFUSE, uv + across) * towardsRight * scale;
  FRAGMENT_COLOR = mixed;
}
