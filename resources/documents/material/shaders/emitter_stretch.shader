// Particle shaders: the life of GPU particles. Particle n is first born at n / GPU_RATE seconds and
// again every pool length of births; it shows while its age is below GPU_LIFE.
#VERTEX
uniform float GPU_RATE;
uniform float GPU_LIFE;
uniform float GPU_POOL;

// The age of particle n, or -1 while it is not alive.
float GpuAge(float n) {
  float rate = max(GPU_RATE, 0.0001);
  float born = n / rate;
  if (EMITTER_AGE < born) return -1.0;
  float age = mod(EMITTER_AGE - born, max(GPU_POOL, 1.0) / rate);
  return age < GPU_LIFE ? age : -1.0;
}
