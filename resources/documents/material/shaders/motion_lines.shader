// The line effect's motion pass: one pixel per simulated vertex (column j: vertex j of its line; the
// target's top row: line 0), the motion between the two newest frames at the vertex's rest place.
// Red is how much the frame changed there (luma, 0 to 1); green the direction across the line in
// which the picture moves (0: towards -, 1: towards +, that is +y for horizontal lines and +x for
// vertical ones, 0.5: unknown), from the sign of the normal flow: minus the change over the luma
// gradient across the line, measured 4 texels to each side. Against a slot of the ring that holds no
// frame yet (transparent) nothing moved.
#FRAGMENT
uniform sampler2D UNIFORM_CUR_FRAME;
uniform sampler2D UNIFORM_PRE_FRAME;
uniform vec2 UNIFORM_TEX_SIZE;
uniform float UNIFORM_IS_HORIZONTAL_LINE;

float MotionLuma(sampler2D frame, vec2 uv) {
  return dot(texture(frame, uv).rgb, vec3(0.299, 0.587, 0.114));
}

void LineVertexMotion() {
  // The target's size from the quad's texture coordinates, which span it once.
  vec2 size = floor(1.0 / max(abs(vec2(dFdx(VARYING_TEXCOORD0.x), dFdy(VARYING_TEXCOORD0.y))), vec2(1e-6)) + 0.5);
  float vertexAt = floor(gl_FragCoord.x);
  float lineAt = size.y - 1.0 - floor(gl_FragCoord.y);
  float across = 1.0 - 2.0 * (lineAt + 0.5) / size.y;
  float along = -1.0 + 2.0 * vertexAt / max(size.x - 1.0, 1.0);
  bool horizontal = UNIFORM_IS_HORIZONTAL_LINE > 0.5;
  vec2 clip = horizontal ? vec2(along, across) : vec2(-across, -along);
  // The ring copies the camera frame as uploaded (top row at v = 0) with the quad flipped, so its
  // targets keep the frame's top row at v = 0 too.
  vec2 uv = vec2(clip.x * 0.5 + 0.5, 0.5 - clip.y * 0.5);
  vec2 texel = 1.0 / max(UNIFORM_TEX_SIZE, vec2(1.0));
  vec2 normal = horizontal ? vec2(0.0, texel.y) : vec2(texel.x, 0.0);
  float change = 0.0;
  float gradient = 0.0;
  for (int k = -2; k <= 2; ++k) {
    vec2 at = uv + float(k) * (horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y)) * 2.0;
    change += MotionLuma(UNIFORM_CUR_FRAME, at) - MotionLuma(UNIFORM_PRE_FRAME, at);
    gradient += (MotionLuma(UNIFORM_CUR_FRAME, at + 4.0 * normal) - MotionLuma(UNIFORM_CUR_FRAME, at - 4.0 * normal)) * 0.5;
  }
  change /= 5.0;
  // A ring slot that has not received a frame yet is transparent: no motion against it.
  if (texture(UNIFORM_PRE_FRAME, uv).a < 0.5) change = 0.0;
  gradient /= 5.0;
  // Where the picture changed without an edge across the line the direction is unknown: no push.
  float direction = abs(gradient) > 0.02 ? sign(-change * gradient) : 0.0;
  FRAGMENT_COLOR = vec4(clamp(abs(change) * 4.0, 0.0, 1.0), 0.5 + 0.5 * direction, 0.0, 1.0);
}
