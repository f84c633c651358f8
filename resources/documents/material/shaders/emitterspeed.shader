// Particle shaders: how fast a GPU particle leaves and what pulls it.
#VERTEX
uniform float GPU_SPEED;
uniform vec3 GPU_GRAVITY;

vec3 GpuDisplacement(vec3 direction, float age) {
  return direction * GPU_SPEED * age + 0.5 * GPU_GRAVITY * age * age;
}
