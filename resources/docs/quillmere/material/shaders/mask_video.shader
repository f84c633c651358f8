// The photo-to-video template's mask renders: a prepared user picture drawn on its tracked
// rectangle where its channel of the host's mask video is set. Positions arrive in clip space; the
// mask video covers the output as the template video does, so it is sampled at the fragment's place
// on the output: (x / 2 + 1 / 2, 1 / 2 - y / 2) for the clip-space point (x, y), the mask's top row at
// the top. The picture is sampled at texture coordinate 0 times UV_SCALER.
//
//   MaskVideoFragment            colour: the picture; alpha: the picture's alpha x dot(mask texel rgb,
//                                MASK_CHANNEL)
//   MaskVideoFragment_Version2   the same with the mask's channel picked by MASK_LOCATION (0 red,
//                                1 green, 2 blue)
//   MaskVideoFragment_Version3   Version2 with the colour graded through LUT_TEXTURE, a square table
//                                of the look-up-table effects (docs/formats.md "Look-up tables"); a
//                                table of another shape grades nothing
#VERTEX
out vec2 VARYING_MASK_COORD;

void MaskVideoVertex() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_MASK_COORD = vec2(ATTRIBUTE_POSITION.x * 0.5 + 0.5, 0.5 - ATTRIBUTE_POSITION.y * 0.5);
}

#FRAGMENT
in vec2 VARYING_MASK_COORD;
uniform sampler2D CUSTOM_TEXTURE;
uniform sampler2D MASK_TEXTURE;
uniform sampler2D LUT_TEXTURE;
uniform vec3 MASK_CHANNEL;
uniform float MASK_LOCATION;
uniform vec2 UV_SCALER;

vec4 MaskPicture() {
  return texture(CUSTOM_TEXTURE, VARYING_TEXCOORD0 * UV_SCALER);
}

float MaskChosenChannel() {
  vec3 mask = texture(MASK_TEXTURE, VARYING_MASK_COORD).rgb;
  int channel = int(clamp(floor(MASK_LOCATION + 0.5), 0.0, 2.0));
  return mask[channel];
}

// A square table: n x n slices of L = n * n texels, blue choosing the slice (row by row from the top
// left), red across and green down within it; each read texel by texel and interpolated here.
vec3 MaskLutSlice(int n, int levels, int slice, vec2 rg) {
  vec2 f = rg * float(levels - 1);
  ivec2 i0 = ivec2(floor(f));
  ivec2 i1 = min(i0 + 1, ivec2(levels - 1));
  vec2 t = f - vec2(i0);
  ivec2 origin = ivec2((slice % n) * levels, (slice / n) * levels);
  vec3 top = mix(texelFetch(LUT_TEXTURE, origin + i0, 0).rgb, texelFetch(LUT_TEXTURE, origin + ivec2(i1.x, i0.y), 0).rgb, t.x);
  vec3 bottom = mix(texelFetch(LUT_TEXTURE, origin + ivec2(i0.x, i1.y), 0).rgb, texelFetch(LUT_TEXTURE, origin + i1, 0).rgb, t.x);
  return mix(top, bottom, t.y);
}

vec3 MaskLutGrade(vec3 colour) {
  ivec2 size = textureSize(LUT_TEXTURE, 0);
  int n = int(floor(pow(float(size.x), 1.0 / 3.0) + 0.5));
  if (size.x != size.y || n < 2 || n * n * n != size.x) return colour;
  int levels = n * n;
  vec3 c = clamp(colour, 0.0, 1.0);
  float fb = c.b * float(levels - 1);
  int b0 = int(floor(fb));
  int b1 = min(b0 + 1, levels - 1);
  return mix(MaskLutSlice(n, levels, b0, c.rg), MaskLutSlice(n, levels, b1, c.rg), fb - float(b0));
}

void MaskVideoFragment() {
  vec4 picture = MaskPicture();
  vec3 mask = texture(MASK_TEXTURE, VARYING_MASK_COORD).rgb;
  FRAGMENT_COLOR = vec4(picture.rgb, picture.a * dot(mask, MASK_CHANNEL));
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}

void MaskVideoFragment_Version2() {
  vec4 picture = MaskPicture();
  FRAGMENT_COLOR = vec4(picture.rgb, picture.a * MaskChosenChannel());
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}

void MaskVideoFragment_Version3() {
  vec4 picture = MaskPicture();
  FRAGMENT_COLOR = vec4(MaskLutGrade(picture.rgb), picture.a * MaskChosenChannel());
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
