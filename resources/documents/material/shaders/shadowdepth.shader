// The depth pass's parts: a caster's depth from the light, packed into the red, green and blue bytes
// (read back as r + g / 255 + b / 65025).
#FRAGMENT
void ShadowDepth() {
  float depth = clamp(gl_FragCoord.z, 0.0, 0.99999);
  vec3 bytes = fract(depth * vec3(1.0, 255.0, 65025.0));
  bytes -= bytes.yzz * vec3(1.0 / 255.0, 1.0 / 255.0, 0.0);
  OUTPUT_COLOR0 = vec4(bytes, 1.0);
}
