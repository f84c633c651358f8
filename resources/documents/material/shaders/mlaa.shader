// Fragment parts of morphological anti-aliasing, three passes over the picture. PIXEL_SIZE is one
// texel of the picture in texture coordinates.
//   MlaaEdges: red marks an edge on the pixel's left, green one on its top, where the luma steps by
//   more than a tenth.
//   MlaaBlendWeights: from the edge picture (TEXTURE_DIFFUSE), the distances to the ends of the edge
//   through the pixel, read in the area map (TEXTURE_AREAMAP, distances 0..15 on each axis, the two
//   weights in red and green): red and green weigh the top edge, blue and alpha the left one.
//   MlaaNeighborBlend: the picture (TEXTURE_DIFFUSE_POINT) mixed with its neighbours by the weights
//   (TEXTURE_NEIGHBOR_BLEND).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_AREAMAP;
uniform sampler2D TEXTURE_DIFFUSE_POINT;
uniform sampler2D TEXTURE_NEIGHBOR_BLEND;
uniform vec2 PIXEL_SIZE;

float MlaaLuma(vec3 c) {
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

void MlaaEdges() {
  float here = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb);
  float left = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(PIXEL_SIZE.x, 0.0)).rgb);
  float top = MlaaLuma(texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(0.0, PIXEL_SIZE.y)).rgb);
  vec2 edges = step(vec2(0.1), abs(vec2(here - left, here - top)));
  FRAGMENT_COLOR = vec4(edges, 0.0, 1.0);
}

// How far the edge of that channel runs from the pixel along `direction`, up to 15 texels.
float MlaaSearch(vec2 direction, int channel) {
  float distance = 0.0;
  for (int i = 1; i < 16; ++i) {
    vec4 e = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + direction * PIXEL_SIZE * float(i));
    if ((channel == 0 ? e.r : e.g) < 0.5) break;
    distance = float(i);
  }
  return distance;
}

vec2 MlaaArea(float towards, float away) {
  return texture(TEXTURE_AREAMAP, (vec2(towards, away) + 0.5) / 16.0).rg;
}

void MlaaBlendWeights() {
  vec4 e = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 weights = vec4(0.0);
  if (e.g > 0.5)
    weights.rg = MlaaArea(MlaaSearch(vec2(-1.0, 0.0), 1), MlaaSearch(vec2(1.0, 0.0), 1));
  if (e.r > 0.5)
    weights.ba = MlaaArea(MlaaSearch(vec2(0.0, 1.0), 0), MlaaSearch(vec2(0.0, -1.0), 0));
  FRAGMENT_COLOR = weights;
}

void MlaaNeighborBlend() {
  vec4 w = texture(TEXTURE_NEIGHBOR_BLEND, VARYING_TEXCOORD0);
  vec4 here = texture(TEXTURE_DIFFUSE_POINT, VARYING_TEXCOORD0);
  vec4 top = texture(TEXTURE_DIFFUSE_POINT, VARYING_TEXCOORD0 + vec2(0.0, PIXEL_SIZE.y));
  vec4 left = texture(TEXTURE_DIFFUSE_POINT, VARYING_TEXCOORD0 - vec2(PIXEL_SIZE.x, 0.0));
  float towardsTop = clamp(w.r + w.g, 0.0, 1.0) * 0.5;
  float towardsLeft = clamp(w.b + w.a, 0.0, 1.0) * 0.5;
  vec4 colour = mix(here, top, towardsTop);
  FRAGMENT_COLOR = mix(colour, left, towardsLeft);
}
