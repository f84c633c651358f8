// Particle shaders: the output under the blending switch. The material blends premultiplied
// colour (ONE, ONE_MINUS_SRC_ALPHA): _SRC_DST_BLEND_FACTOR 5 gives ordinary alpha blending, 1
// additive blending (the colour is added, nothing of what lies below is taken away).
#FRAGMENT
uniform float _SRC_DST_BLEND_FACTOR;

void EmitterOutput() {
  vec3 rgb = FRAGMENT_COLOR.rgb * FRAGMENT_COLOR.a;
  OUTPUT_COLOR0 = vec4(rgb, _SRC_DST_BLEND_FACTOR < 3.0 ? 0.0 : FRAGMENT_COLOR.a);
}
