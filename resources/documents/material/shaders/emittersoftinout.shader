// Particle shaders: drops fragments that are all but transparent.
#FRAGMENT
void EmitterSoftCut() {
  if (FRAGMENT_COLOR.a < 0.002) discard;
}
