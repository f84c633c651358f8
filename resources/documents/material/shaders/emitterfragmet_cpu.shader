// Particle shaders: the whole fragment stage of a particle: the texture times the particle colour.
#FRAGMENT
void EmitterFragment() {
  SampleDiffuse();
  ModulateVertexColor();
  EmitterSoftCut();
  EmitterOutput();
}

// The particle colour alone (materials that bind no texture).
void VertexColour() {
  FRAGMENT_COLOR = VARYING_COLOR0;
}
