// Fragment parts of the past-frame atlas effects (docs/formats.md, "Past-frame atlas effects").
// Frame k of the ring (0-based) is tile k mod m of atlas k div m + 1, m = ROW_FRAME_NUM_PER_TEX x
// COL_FRAME_NUM_PER_TEX, tiles row-major from the atlas's top left; atlases are render-target
// textures (stored bottom-up), so tile row 0 ends at v 1. Frames back count from CUR_FRAME_ID, the
// newest, downwards and wrap at FRAME_SIZE.
#FRAGMENT
uniform sampler2D HISTORICAL_FRAME1;
uniform sampler2D HISTORICAL_FRAME2;
uniform sampler2D HISTORICAL_FRAME3;
uniform sampler2D HISTORICAL_FRAME4;
uniform sampler2D NOISE_TEXTURE;
uniform sampler2D INTERLACE_OFFSET_TEX;
uniform float FRAME_SIZE;
uniform float CUR_FRAME_ID;
uniform float ROW_FRAME_NUM_PER_TEX;
uniform float COL_FRAME_NUM_PER_TEX;
uniform float INTERVAL;
uniform float DIRECTION;
uniform float TOTAL_PERIOD;
uniform vec2 SAMPLE_SIZE;
uniform vec2 RESOLUTION;
uniform float HISTORICAL_FRAMES;
uniform float TIME_FACTOR;
uniform float WAVE_FACTOR;
uniform float INTERLACE_MODE;

// The frame `back` frames before the newest, at `uv` inside its tile.
vec4 PastFrame(float back, vec2 uv) {
  float frames = max(FRAME_SIZE, 1.0);
  float k = mod(floor(CUR_FRAME_ID + 0.5) - back, frames);
  float across = max(ROW_FRAME_NUM_PER_TEX, 1.0);
  float down = max(COL_FRAME_NUM_PER_TEX, 1.0);
  float perAtlas = across * down;
  float atlas = floor(k / perAtlas);
  float tile = k - atlas * perAtlas;
  float row = floor(tile / across);
  float column = tile - row * across;
  // Half a texel inside the tile, so filtering never reaches a neighbouring tile.
  vec2 margin = 0.5 * vec2(across, down) / vec2(max(textureSize(HISTORICAL_FRAME1, 0), ivec2(1)));
  vec2 inTile = clamp(uv, margin, vec2(1.0) - margin);
  vec2 at = vec2((column + inTile.x) / across, 1.0 - (row + 1.0 - inTile.y) / down);
  if (atlas < 0.5) return texture(HISTORICAL_FRAME1, at);
  if (atlas < 1.5) return texture(HISTORICAL_FRAME2, at);
  if (atlas < 2.5) return texture(HISTORICAL_FRAME3, at);
  return texture(HISTORICAL_FRAME4, at);
}

// Bands INTERVAL high (texture coordinates), counted from the top when DIRECTION is below 0 and from
// the bottom otherwise; band b at its start s = b x INTERVAL shows the frame s x D back, D the
// frames of TOTAL_PERIOD milliseconds at 30 a second, at most FRAME_SIZE - 1.
void Displace() {
  vec2 uv = VARYING_TEXCOORD0;
  float from = DIRECTION < 0.0 ? 1.0 - uv.y : uv.y;
  float band = max(INTERVAL, 0.001);
  float start = floor(from / band) * band;
  float span = min(TOTAL_PERIOD * 0.03, max(FRAME_SIZE - 1.0, 0.0));
  FRAGMENT_COLOR = vec4(PastFrame(floor(start * span + 0.0001), uv).rgb, 1.0);
}

// Cells of SAMPLE_SIZE pixels at RESOLUTION show the mean of the last HISTORICAL_FRAMES frames at the
// cell's centre, mixed over the newest frame by the noise's red at the cell's centre.
void Dust() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 cell = max(SAMPLE_SIZE, vec2(1.0)) / max(RESOLUTION, vec2(1.0));
  vec2 centre = (floor(uv / cell) + 0.5) * cell;
  float count = clamp(floor(HISTORICAL_FRAMES + 0.5), 1.0, max(FRAME_SIZE, 1.0));
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 256; ++i) {
    if (float(i) >= count) break;
    sum += PastFrame(float(i), centre).rgb;
  }
  float noise = texture(NOISE_TEXTURE, centre).r;
  FRAGMENT_COLOR = vec4(mix(PastFrame(0.0, uv).rgb, sum / count, noise), 1.0);
}

// Lines (rows from the top when INTERLACE_MODE is above 0, columns from the left otherwise), one per
// texel of INTERLACE_OFFSET_TEX; line i shows the frame round(255 x texel i) back, plus WAVE_FACTOR
// frames x (0.5 + 0.5 sin(2 pi (TIME_FACTOR + i / lines))).
void Interlace() {
  vec2 uv = VARYING_TEXCOORD0;
  int lines = max(textureSize(INTERLACE_OFFSET_TEX, 0).x, 1);
  float position = INTERLACE_MODE > 0.0 ? 1.0 - uv.y : uv.x;
  int line = clamp(int(floor(position * float(lines))), 0, lines - 1);
  float offset = floor(texelFetch(INTERLACE_OFFSET_TEX, ivec2(line, 0), 0).r * 255.0 + 0.5);
  float wave = WAVE_FACTOR * (0.5 + 0.5 * sin(6.2831853 * (TIME_FACTOR + float(line) / float(lines))));
  float back = clamp(offset + floor(wave + 0.5), 0.0, max(FRAME_SIZE - 1.0, 0.0));
  FRAGMENT_COLOR = vec4(PastFrame(back, uv).rgb, 1.0);
}
