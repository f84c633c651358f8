// Particle shaders: texture coordinates as the emitter wrote them (frame-sheet cells included).
#VERTEX
void EmitterUV() {
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
}
