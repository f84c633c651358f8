// The sparkle effects' parts: the patch image of a frame, and the sparkle billboards over the picture.
#VERTEX
// A billboard corner: the position in clip space, the corner of the sparkle texture in
// VARYING_TEXCOORD0, and in VARYING_COLOR0 the sparkle's centre in frame texture coordinates, its
// texture index and its opacity (ATTRIBUTE_TEXCOORD2, when the stream has it; else texture 0, opaque).

void SparkleBillboard() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(ATTRIBUTE_TEXCOORD1, 0.0, 1.0);
}

// The same with the texture index and opacity of ATTRIBUTE_TEXCOORD2, and in VARYING_COLOR0.xy the
// corner's own place in frame texture coordinates, so that each fragment blends with the frame
// under it.
void SparkleBillboardTwoTextures() {
  SparkleBillboard();
  VARYING_COLOR0 = vec4(ATTRIBUTE_POSITION.x * 0.5 + 0.5, 0.5 - ATTRIBUTE_POSITION.y * 0.5, ATTRIBUTE_TEXCOORD2);
}

#FRAGMENT
uniform sampler2D FRAME_IMG;
uniform float PATCH_SIZE;
uniform vec2 TEX_COORD_OFFSET;
uniform sampler2D POINT_TEXTURE;
uniform sampler2D SECOND_POINT_TEXTURE;
uniform sampler2D FRAME_TEXTURE;
uniform float BLEND_MODE;

// The mean intensity (Rec. 601 luma) of the frame pixels of this pixel's patch, in all four channels.
// The frame texture holds its top row at v = 0; the target's top row (the first row read back) holds
// the frame's top row of patches. A last partial patch averages the pixels it has.
void PatchMeanIntensity() {
  float p = max(floor(PATCH_SIZE + 0.5), 1.0);
  vec2 frame = floor(1.0 / TEX_COORD_OFFSET + 0.5);
  float rows = ceil(frame.y / p - 1e-4);
  vec2 patchAt = vec2(floor(gl_FragCoord.x), rows - 1.0 - floor(gl_FragCoord.y));
  vec2 first = patchAt * p;
  vec2 span = max(min(first + p, frame) - first, vec2(0.0));
  float sum = 0.0;
  for (int y = 0; y < 256; ++y) {
    if (float(y) >= span.y) break;
    for (int x = 0; x < 256; ++x) {
      if (float(x) >= span.x) break;
      vec2 uv = (first + vec2(float(x), float(y)) + 0.5) * TEX_COORD_OFFSET;
      sum += dot(texture(FRAME_IMG, uv).rgb, vec3(0.299, 0.587, 0.114));
    }
  }
  FRAGMENT_COLOR = vec4(sum / max(span.x * span.y, 1.0));
}

// The sparkle texture lit by the frame's colour under the sparkle's centre, added to the picture by
// the texture's alpha and the sparkle's opacity.
void SparkleColour() {
  vec4 sparkle = VARYING_COLOR0.z > 0.5 ? texture(SECOND_POINT_TEXTURE, VARYING_TEXCOORD0)
                                        : texture(POINT_TEXTURE, VARYING_TEXCOORD0);
  vec3 light = texture(FRAME_TEXTURE, VARYING_COLOR0.xy).rgb;
  FRAGMENT_COLOR = vec4(sparkle.rgb * (0.6 + 0.4 * light), sparkle.a * VARYING_COLOR0.w);
}

// The sparkle behaviour's sparkles: the first or second texture (by the sparkle's texture index),
// blended by BLEND_MODE with the frame under the fragment (1 normal, 2 add,
// 3 lighten, 4 multiply, 5 overlay, 6 screen, 7 the lighter colour by luma), laid over the picture by
// the texture's alpha and the sparkle's opacity.
void SparkleColourBlended() {
  vec4 sparkle = VARYING_COLOR0.z > 0.5 ? texture(SECOND_POINT_TEXTURE, VARYING_TEXCOORD0)
                                        : texture(POINT_TEXTURE, VARYING_TEXCOORD0);
  vec3 base = texture(FRAME_TEXTURE, VARYING_COLOR0.xy).rgb;
  vec3 s = sparkle.rgb;
  int mode = int(BLEND_MODE + 0.5);
  vec3 colour = s;
  if (mode == 2) colour = base + s;
  else if (mode == 3) colour = max(base, s);
  else if (mode == 4) colour = base * s;
  else if (mode == 5) colour = mix(2.0 * base * s, 1.0 - 2.0 * (1.0 - base) * (1.0 - s), step(0.5, base));
  else if (mode == 6) colour = 1.0 - (1.0 - base) * (1.0 - s);
  else if (mode == 7) colour = dot(s, vec3(0.299, 0.587, 0.114)) > dot(base, vec3(0.299, 0.587, 0.114)) ? s : base;
  FRAGMENT_COLOR = vec4(clamp(colour, 0.0, 1.0), sparkle.a * VARYING_COLOR0.w);
}
