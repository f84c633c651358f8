// Fragment parts of the shine effect: the motion between two frames, a separable box blur of it and
// the rays it casts towards the picture's centre.
#FRAGMENT
uniform sampler2D CUR_FRAME_TEXTURE;
uniform sampler2D PRE_FRAME_TEXTURE;
uniform sampler2D MOTION_TEXTURE;
uniform sampler2D FRAME_TEXTURE;
uniform sampler2D BRIGHT_TEXTURE;
uniform float RADIUS;
uniform vec2 UNIFORM_OFFSET;
uniform vec3 UNIFORM_LIGHT_COLOR;
uniform float SAMPLES;
uniform float STEP;

// The newest frame's colour weighted by its difference from the previous frame (0 where equal).
void ShineMotion() {
  vec3 current = texture(CUR_FRAME_TEXTURE, VARYING_TEXCOORD0).rgb;
  vec3 previous = texture(PRE_FRAME_TEXTURE, VARYING_TEXCOORD0).rgb;
  float moved = clamp(2.0 * length(current - previous), 0.0, 1.0);
  FRAGMENT_COLOR = vec4(current * moved, 1.0);
}

// The mean of 2 RADIUS + 1 texels along UNIFORM_OFFSET.
void ShineSeparateBlur() {
  int radius = int(clamp(RADIUS, 0.0, 16.0) + 0.5);
  vec3 sum = vec3(0.0);
  for (int i = -radius; i <= radius; ++i)
    sum += texture(MOTION_TEXTURE, VARYING_TEXCOORD0 + float(i) * UNIFORM_OFFSET).rgb;
  FRAGMENT_COLOR = vec4(sum / float(2 * radius + 1), 1.0);
}

// The frame plus the motion gathered over SAMPLES steps of STEP (texture coordinates) towards the
// centre, each step weaker than the one before, tinted by UNIFORM_LIGHT_COLOR.
void ShineVolumeLight() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 towards = normalize(vec2(0.5) - uv + vec2(1e-5)) * STEP;
  int samples = int(clamp(SAMPLES, 0.0, 128.0));
  vec3 light = vec3(0.0);
  float weight = 1.0;
  for (int i = 0; i < samples; ++i) {
    light += texture(BRIGHT_TEXTURE, uv + float(i) * towards).rgb * weight;
    weight *= 0.96;
  }
  vec3 rays = samples > 0 ? light * 4.0 / float(samples) : vec3(0.0);
  FRAGMENT_COLOR = vec4(texture(FRAME_TEXTURE, uv).rgb + rays * UNIFORM_LIGHT_COLOR, 1.0);
}
