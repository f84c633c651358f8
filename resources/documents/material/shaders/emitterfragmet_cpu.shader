// Particle shaders: the whole fragment stage of a particle: the texture times the particle colour.
#FRAGMENT
void EmitterFragment() {
  SampleDiffuse();
  ModulateVertexColor();
  EmitterSoftCut();
  EmitterOutput();
}
