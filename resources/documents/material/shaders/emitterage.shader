// Particle shaders: the emitter's age and the switches every particle part reads. PARTICLE_GPU is
// 1 on the renders of GPU emitters, whose particles are placed here from their number and seeds.
#COMMON
#define PARTICLE_PARTS
uniform float EMITTER_AGE;
uniform float PARTICLE_GPU;
uniform vec3 PARTICLE_GLOBAL_OFFSET;
uniform vec3 PARTICLE_GLOBAL_SCALE;
