// Particle shaders: the whole vertex stage of a particle. A GPU particle that is not alive is put
// outside the clip volume with no colour, so no rasteriser can show it.
#VERTEX
void EmitterVertex() {
  float gpuAge = PARTICLE_GPU < 0.5 ? 0.0 : GpuAge(ATTRIBUTE_POSITION.z);
  gl_Position = gpuAge < 0.0 ? vec4(0.0, 0.0, 2.0, 1.0) : MATRIX_MVP * vec4(ParticlePosition(), 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = PARTICLE_GPU < 0.5 ? ATTRIBUTE_COLOR0 : (gpuAge < 0.0 ? vec4(0.0) : GpuColor(gpuAge));
}
