// Fragment parts of the highlight light rays (docs/formats.md, "Light rays"): the highlights of a
// picture, a one-direction blur of them and the rays they cast away from a centre.
#FRAGMENT
uniform sampler2D RGB_TEXTURE;
uniform sampler2D SHINE_TEXTURE;
uniform sampler2D BRIGHT_TEXTURE;
uniform float THRESHOLD;
uniform float BLUR_RADIUS;
uniform vec2 UNIFORM_OFFSET;
uniform vec3 UNIFORM_LIGHT_COLOR;
uniform vec2 CENTER;
uniform float SAMPLES;
uniform float STEP;
uniform float RATIO;
uniform float POST_EFFECT_ALPHA;

// The pixels whose brightest channel exceeds THRESHOLD, in their own colour; black elsewhere.
void ShineLightThreshold() {
  vec3 c = texture(RGB_TEXTURE, VARYING_TEXCOORD0).rgb;
  float bright = max(c.r, max(c.g, c.b));
  FRAGMENT_COLOR = vec4(bright > THRESHOLD ? c : vec3(0.0), 1.0);
}

// The mean of 2 BLUR_RADIUS + 1 texels along UNIFORM_OFFSET.
void ShineLightBlur() {
  int radius = int(clamp(BLUR_RADIUS, 0.0, 16.0) + 0.5);
  vec3 sum = vec3(0.0);
  for (int i = -radius; i <= radius; ++i)
    sum += texture(SHINE_TEXTURE, VARYING_TEXCOORD0 + float(i) * UNIFORM_OFFSET).rgb;
  FRAGMENT_COLOR = vec4(sum / float(2 * radius + 1), 1.0);
}

// The rays alone: SAMPLES taps of BRIGHT_TEXTURE, STEP apart (texture units) on the segment from the
// pixel to CENTER (relative screen coordinates, origin at the centre, y up), never past CENTER; tap i
// weighs 0.97^i. A tap's colour is UNIFORM_LIGHT_COLOR times the tap's brightest channel, mixed by
// RATIO with the tap's own colour times the light's brightest channel; the sum is divided by 4 and
// written opaque, so the blend-mode material's mode 2 adds it as it is.
void ShineLightVolume() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 centre = CENTER * 0.5 + 0.5;
  vec2 toCentre = centre - uv;
  float reach = length(toCentre);
  vec2 direction = reach > 0.0 ? toCentre / reach : vec2(0.0);
  int samples = int(clamp(SAMPLES, 0.0, 256.0));
  float light = max(UNIFORM_LIGHT_COLOR.r, max(UNIFORM_LIGHT_COLOR.g, UNIFORM_LIGHT_COLOR.b));
  vec3 rays = vec3(0.0);
  float weight = 1.0;
  for (int i = 0; i < samples; ++i) {
    float along = float(i) * STEP;
    if (along > reach) break;
    vec3 tap = texture(BRIGHT_TEXTURE, uv + direction * along).rgb;
    float strength = max(tap.r, max(tap.g, tap.b));
    rays += mix(UNIFORM_LIGHT_COLOR * strength, tap * light, RATIO) * weight;
    weight *= 0.97;
  }
  rays *= 0.25;
  FRAGMENT_COLOR = vec4(rays, 1.0);
}
