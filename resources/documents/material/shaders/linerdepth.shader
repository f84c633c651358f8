// Linear depth: the view distance of a fragment between the near and far planes, from 0 to 1.
#FRAGMENT
float LinearDepth(float depth, float near, float far) {
  float z = depth * 2.0 - 1.0;
  return (2.0 * near * far / (far + near - z * (far - near)) - near) / (far - near);
}
