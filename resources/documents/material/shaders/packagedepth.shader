// A depth from 0 to 1 packed into the four 8-bit channels of a colour, and back.
#FRAGMENT
vec4 PackDepth(float depth) {
  vec4 bytes = fract(depth * vec4(1.0, 255.0, 65025.0, 16581375.0));
  return bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}

float UnpackDepth(vec4 bytes) {
  return dot(bytes, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}
