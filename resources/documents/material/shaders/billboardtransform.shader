// Particle shaders: the place of a particle's vertex. CPU emitters write finished billboard
// corners in the emitter's space; GPU particles are placed from their number (position z), corner
// (position x, y) and seeds (colour). The global scale and offset move the particles as a whole.
// It builds on the particle parts (emitterage.shader and the others before it); a material that
// includes it without them (the pupil stickers' does) gets nothing from it.
#VERTEX
#ifdef PARTICLE_PARTS
vec3 ParticlePosition() {
  if (PARTICLE_GPU < 0.5) return ATTRIBUTE_POSITION * PARTICLE_GLOBAL_SCALE + PARTICLE_GLOBAL_OFFSET;
  float age = GpuAge(ATTRIBUTE_POSITION.z);
  if (age < 0.0) return vec3(0.0);
  vec3 centre = GpuDisplacement(GpuDirection(ATTRIBUTE_COLOR0), age);
  return (centre + vec3(GpuCorner(ATTRIBUTE_POSITION.xy), 0.0)) * PARTICLE_GLOBAL_SCALE + PARTICLE_GLOBAL_OFFSET;
}
#endif
