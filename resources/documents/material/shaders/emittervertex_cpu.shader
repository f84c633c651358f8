// Particle shaders: the whole vertex stage of a particle.
#VERTEX
void EmitterVertex() {
  gl_Position = MATRIX_MVP * vec4(ParticlePosition(), 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = PARTICLE_GPU < 0.5 ? ATTRIBUTE_COLOR0 : GpuColor(GpuAge(ATTRIBUTE_POSITION.z));
}
