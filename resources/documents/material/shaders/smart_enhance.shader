// Fragment parts of smart_enhance (docs/formats.md, "Smart enhancement"). The processing image is
// CUR_FRAME sampled at FRAME_SIZE; its blocks of BLOCK_SIZE pixels (16 x 16) each own a 16 x 16-texel
// tile of the HISTOGRAM_SIZE targets, counted from the bottom-left corner as GL counts rows.
#FRAGMENT
uniform sampler2D CUR_FRAME;
uniform sampler2D HISTOGRAM;
uniform sampler2D RGB_LUT;
uniform vec2 FRAME_SIZE;
uniform vec2 BLOCK_SIZE;
uniform vec2 HISTOGRAM_SIZE;
uniform vec3 GAMMA_RGB;
uniform vec3 ALPHA_HIGH_RGB;
uniform vec3 ALPHA_HIGH_DIFF_GAIN_RGB;
uniform vec3 ALPHA_HIGH_DIFF_GAIN_RGB_MIN;
uniform vec3 ALPHA_HIGH_DIFF_GAIN_RGB_MAX;
uniform vec3 ALPHA_LOW_RGB;
uniform vec3 ALPHA_LOW_DIFF_GAIN_RGB;
uniform vec3 ALPHA_LOW_DIFF_GAIN_RGB_MIN;
uniform vec3 ALPHA_LOW_DIFF_GAIN_RGB_MAX;
uniform vec3 G0_GAIN_RGB;
uniform vec3 SIGMA_RGB;
uniform vec3 BETA_RGB;
uniform float SATURATION_GAIN;
uniform float SPLIT_DIRECTION;
uniform float SPLIT_RATIO;

const int kBins = 32;

float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

// Texel (x, y) of a block's tile, x < 8 and y < 4: the counts of luminance bins 4x .. 4x + 3 (32 bins of
// width 1/32) among the block's pixel rows 4y .. 4y + 3 that lie inside the processing image, each
// divided by 64 (the most a texel can count). Every other texel is 0.
void SmartEnhanceHistogram() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 block = at / 16, texel = at % 16;
  FRAGMENT_COLOR = vec4(0.0);
  if (texel.x >= 8 || texel.y >= 4) return;
  ivec2 origin = block * ivec2(BLOCK_SIZE);
  vec4 counts = vec4(0.0);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 16; ++column) {
      vec2 pixel = vec2(origin + ivec2(column, texel.y * 4 + row)) + 0.5;
      if (pixel.x > FRAME_SIZE.x || pixel.y > FRAME_SIZE.y) continue;
      int bin = clamp(int(Luma(texture(CUR_FRAME, pixel / FRAME_SIZE).rgb) * float(kBins)), 0, kBins - 1);
      int group = bin / 4;
      if (group == texel.x) counts[bin - group * 4] += 1.0;
    }
  FRAGMENT_COLOR = counts / 64.0;
}

// The block's luminance median from its tile: the bin where the running count passes half, the place
// within it linear; 0.5 for a block of no pixel.
float BlockMedian(ivec2 block) {
  float bins[kBins];
  float total = 0.0;
  for (int b = 0; b < kBins; ++b) bins[b] = 0.0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      vec4 counts = floor(texelFetch(HISTOGRAM, block * 16 + ivec2(x, y), 0) * 64.0 + 0.5);
      for (int c = 0; c < 4; ++c) bins[x * 4 + c] += counts[c];
    }
  for (int b = 0; b < kBins; ++b) total += bins[b];
  if (total <= 0.0) return 0.5;
  float half_ = 0.5 * total, below = 0.0;
  for (int b = 0; b < kBins; ++b) {
    if (below + bins[b] >= half_) return (float(b) + (half_ - below) / max(bins[b], 1.0)) / float(kBins);
    below += bins[b];
  }
  return 1.0;
}

// The tone curve of one channel at v (0..1) for a block of median m.
float ToneCurve(float v, float m, int c) {
  float centre = clamp(mix(0.5, m, G0_GAIN_RGB[c]), 0.02, 0.98);
  float place = v - m;
  float s;
  if (v >= centre) {
    float gain = clamp(ALPHA_HIGH_DIFF_GAIN_RGB[c] * (1.0 + place), ALPHA_HIGH_DIFF_GAIN_RGB_MIN[c],
                       ALPHA_HIGH_DIFF_GAIN_RGB_MAX[c]);
    float t = (v - centre) / (1.0 - centre);
    s = centre + (1.0 - centre) * pow(t, max(ALPHA_HIGH_RGB[c] * gain, 0.01));
  } else {
    float gain = clamp(ALPHA_LOW_DIFF_GAIN_RGB[c] * (1.0 - place), ALPHA_LOW_DIFF_GAIN_RGB_MIN[c],
                       ALPHA_LOW_DIFF_GAIN_RGB_MAX[c]);
    float t = (centre - v) / centre;
    s = centre - centre * pow(t, max(ALPHA_LOW_RGB[c] * gain, 0.01));
  }
  float g = pow(clamp(s, 0.0, 1.0), 1.0 / max(GAMMA_RGB[c], 0.01));
  float cut = SIGMA_RGB[c] / 255.0;
  if (v < cut && cut > 0.0) g = mix(v * BETA_RGB[c], g, v / cut);
  return clamp(g, 0.0, 1.0);
}

// Texel i = 16 y + x of a block's tile: the three channels' curves at the level i / 255.
void SmartEnhanceTable() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 block = at / 16, texel = at % 16;
  float m = BlockMedian(block);
  float v = float(texel.y * 16 + texel.x) / 255.0;
  FRAGMENT_COLOR = vec4(ToneCurve(v, m, 0), ToneCurve(v, m, 1), ToneCurve(v, m, 2), 1.0);
}

vec3 Mapped(vec3 c, ivec2 block) {
  ivec3 level = ivec3(clamp(c, 0.0, 1.0) * 255.0 + 0.5);
  ivec2 tile = block * 16;
  return vec3(texelFetch(RGB_LUT, tile + ivec2(level.r % 16, level.r / 16), 0).r,
              texelFetch(RGB_LUT, tile + ivec2(level.g % 16, level.g / 16), 0).g,
              texelFetch(RGB_LUT, tile + ivec2(level.b % 16, level.b / 16), 0).b);
}

// The frame through its blocks' tables, bilinear between the four nearest block centres, with the
// saturation raised by SATURATION_GAIN; only inside the share SPLIT_RATIO from the left edge
// (SPLIT_DIRECTION 0) or the top edge (1).
void SmartEnhanceApply() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 frame = texture(CUR_FRAME, uv);
  float along = SPLIT_DIRECTION >= 0.5 ? 1.0 - uv.y : uv.x;
  if (!(along < SPLIT_RATIO)) {
    FRAGMENT_COLOR = frame;
    return;
  }
  ivec2 blocks = max(ivec2(ceil(FRAME_SIZE / BLOCK_SIZE)), ivec2(1));
  vec2 place = uv * FRAME_SIZE / BLOCK_SIZE - 0.5;
  vec2 low = floor(place), f = place - low;
  ivec2 a = clamp(ivec2(low), ivec2(0), blocks - 1), b = clamp(ivec2(low) + 1, ivec2(0), blocks - 1);
  vec3 mapped = mix(mix(Mapped(frame.rgb, a), Mapped(frame.rgb, ivec2(b.x, a.y)), f.x),
                    mix(Mapped(frame.rgb, ivec2(a.x, b.y)), Mapped(frame.rgb, b), f.x), f.y);
  float l = Luma(mapped);
  FRAGMENT_COLOR = vec4(clamp(vec3(l) + (mapped - vec3(l)) * (1.0 + SATURATION_GAIN), 0.0, 1.0), frame.a);
}
