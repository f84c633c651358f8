// The face-beauty passes and the face items. Quads draw straight in clip space; render-target images
// are read upright (the quads are made flipped). Look-up tables are square tables: a grid of n x n
// tiles of n * n levels, blue choosing the tile row-major from the top left, red across and green
// down within it (tools/authoring/facebeauty_images.py writes them); they are read texel by texel and
// interpolated here.
#VERTEX
// The face items' mesh: the landmarks in clip space, the template point in the texture coordinate
// and the pixel's place on the picture (0..1) in the colour's x and y.
void FaceItemPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(ATTRIBUTE_POSITION.xy * 0.5 + 0.5, 0.0, 1.0);
}

#FRAGMENT
uniform sampler2D UNIFORM_INPUT_TEXTURE;
uniform sampler2D UNIFORM_CLEAR_LUT_TEXTURE;
uniform sampler2D UNIFORM_WHITEN_LUT_TEXTURE;
uniform float UNIFORM_CLEAR_INTENSITY;
uniform float UNIFORM_WHITEN_INTENSITY;
uniform float UNIFORM_TEXEL_WIDTH_OFFSET;
uniform float UNIFORM_TEXEL_HEIGHT_OFFSET;
uniform sampler2D UNIFORM_SCALED_TEXTURE;
uniform sampler2D UNIFORM_BLUR_TEXTURE;
uniform sampler2D UNIFORM_HIGHLIGHT_MASK_TEXTURE;
uniform sampler2D UNIFORM_FACE_MASK_TEXTURE;
uniform sampler2D UNIFORM_EYE_MASK_TEXTURE;
uniform sampler2D UNIFORM_TEETH_LUT_TEXTURE;
uniform float UNIFORM_HIGHLIGHT_STRENGTH;
uniform float UNIFORM_BRIGHT_EYE_STRENGTH;
uniform float UNIFORM_NASOLABIAL_STRENGTH;
uniform float UNIFORM_EYEBAG_STRENGTH;
uniform float UNIFORM_WHITEN_TEETH_STRENGTH;

vec3 TableSlice(sampler2D table, int n, int slice, vec2 rg) {
  int levels = n * n;
  vec2 f = rg * float(levels - 1);
  ivec2 i0 = ivec2(floor(f));
  ivec2 i1 = min(i0 + 1, ivec2(levels - 1));
  vec2 t = f - vec2(i0);
  ivec2 o = ivec2((slice % n) * levels, (slice / n) * levels);
  vec3 top = mix(texelFetch(table, o + ivec2(i0.x, i0.y), 0).rgb, texelFetch(table, o + ivec2(i1.x, i0.y), 0).rgb, t.x);
  vec3 bottom = mix(texelFetch(table, o + ivec2(i0.x, i1.y), 0).rgb, texelFetch(table, o + ivec2(i1.x, i1.y), 0).rgb, t.x);
  return mix(top, bottom, t.y);
}

// The colour through a square table; the colour itself when the table is not square of n^3 texels.
vec3 TableLookUp(sampler2D table, vec3 colour) {
  int side = textureSize(table, 0).x;
  int n = int(floor(pow(float(side), 1.0 / 3.0) + 0.5));
  if (n < 2 || n * n * n != side) return colour;
  vec3 c = clamp(colour, 0.0, 1.0);
  int levels = n * n;
  float fb = c.b * float(levels - 1);
  int b0 = int(floor(fb));
  int b1 = min(b0 + 1, levels - 1);
  return mix(TableSlice(table, n, b0, c.rg), TableSlice(table, n, b1, c.rg), fb - float(b0));
}

// The copy: the input as it is.
void Identity() {
  FRAGMENT_COLOR = texture(UNIFORM_INPUT_TEXTURE, VARYING_TEXCOORD0);
}

// Clarity, then whitening: each mixes the colour towards its table's answer by its intensity
// (clamped to 0..1); the alpha kept.
void ClearWhiten() {
  vec4 c = texture(UNIFORM_INPUT_TEXTURE, VARYING_TEXCOORD0);
  vec3 clear = mix(c.rgb, TableLookUp(UNIFORM_CLEAR_LUT_TEXTURE, c.rgb), clamp(UNIFORM_CLEAR_INTENSITY, 0.0, 1.0));
  vec3 white = mix(clear, TableLookUp(UNIFORM_WHITEN_LUT_TEXTURE, clear), clamp(UNIFORM_WHITEN_INTENSITY, 0.0, 1.0));
  FRAGMENT_COLOR = vec4(white, c.a);
}

// One direction of the box blur: the mean of five taps k * offset, k from -2 to 2.
void BoxBlur() {
  vec2 stride = vec2(UNIFORM_TEXEL_WIDTH_OFFSET, UNIFORM_TEXEL_HEIGHT_OFFSET);
  vec4 sum = vec4(0.0);
  for (int k = -2; k <= 2; ++k) sum += texture(UNIFORM_INPUT_TEXTURE, VARYING_TEXCOORD0 + float(k) * stride);
  FRAGMENT_COLOR = vec4(sum.rgb / 5.0, 1.0);
}

// The face items at one pixel (c the input, b the blurred half-size input, s the half-size input;
// each strength clamped to 0..1, each mask read at the template point):
//   highlight     c + k (1 - c) with k = 0.35 strength x highlight red
//   brighter eyes c + k (0.8 (c - s) + 0.25 (1 - c)) with k = strength x eye red
//   folds, bags   c towards max(c, b) by strength x face red (folds), face green (bags): the dark
//                 lines lifted to their surroundings
//   whiter teeth  c towards the teeth table's colour by strength x eye green
void FaceItems() {
  vec2 at = VARYING_COLOR0.xy;
  vec2 uv = VARYING_TEXCOORD0;
  vec4 c = texture(UNIFORM_INPUT_TEXTURE, at);
  vec3 b = texture(UNIFORM_BLUR_TEXTURE, at).rgb;
  vec3 s = texture(UNIFORM_SCALED_TEXTURE, at).rgb;
  vec4 light = texture(UNIFORM_HIGHLIGHT_MASK_TEXTURE, uv);
  vec4 face = texture(UNIFORM_FACE_MASK_TEXTURE, uv);
  vec4 eye = texture(UNIFORM_EYE_MASK_TEXTURE, uv);
  vec3 colour = c.rgb;
  colour += 0.35 * clamp(UNIFORM_HIGHLIGHT_STRENGTH, 0.0, 1.0) * light.r * (1.0 - colour);
  float eyes = clamp(UNIFORM_BRIGHT_EYE_STRENGTH, 0.0, 1.0) * eye.r;
  colour += eyes * (0.8 * (colour - s) + 0.25 * (1.0 - colour));
  colour = mix(colour, max(colour, b), clamp(UNIFORM_NASOLABIAL_STRENGTH, 0.0, 1.0) * face.r);
  colour = mix(colour, max(colour, b), clamp(UNIFORM_EYEBAG_STRENGTH, 0.0, 1.0) * face.g);
  colour = mix(colour, TableLookUp(UNIFORM_TEETH_LUT_TEXTURE, colour), clamp(UNIFORM_WHITEN_TEETH_STRENGTH, 0.0, 1.0) * eye.g);
  FRAGMENT_COLOR = vec4(clamp(colour, 0.0, 1.0), c.a);
}
