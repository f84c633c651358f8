// Particle shaders: the size of a GPU particle's billboard.
#VERTEX
uniform float GPU_SIZE;
uniform float GPU_PARTICLE_WIDTH;
uniform float GPU_PARTICLE_HEIGHT;

vec2 GpuCorner(vec2 corner) {
  return corner * GPU_SIZE * vec2(GPU_PARTICLE_WIDTH, GPU_PARTICLE_HEIGHT);
}
