// Particle shaders: the colour of GPU particles, fading out over the last fifth of their life.
#VERTEX
uniform vec4 GPU_COLOR;

vec4 GpuColor(float age) {
  float fade = clamp((GPU_LIFE - age) / max(GPU_LIFE * 0.2, 0.0001), 0.0, 1.0);
  return vec4(GPU_COLOR.rgb, GPU_COLOR.a * fade);
}
