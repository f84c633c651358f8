// Particle shaders: the spread of GPU particles' directions about +y, in degrees.
#VERTEX
uniform float GPU_SPREAD;

vec3 GpuDirection(vec4 seeds) {
  float tilt = radians(GPU_SPREAD) * seeds.x;
  float turn = 6.2831853 * seeds.y;
  return vec3(sin(tilt) * cos(turn), cos(tilt), sin(tilt) * sin(turn));
}
