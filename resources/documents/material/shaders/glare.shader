// The glare effect's parts (docs/formats.md, "Glare"): the grey quarter image, the temporal filter,
// the binary map, and the glare billboards blended over the picture. The blend functions of modes 3
// to 21 are the face-part sticker's (Blend(mode, picture, glare)): a material of these parts includes
// "comm:documents/make_up/Mat/face_part_sticker.shader" before this file.

#VERTEX
out vec2 vGlarePicture;
out vec4 vGlare;

// A billboard corner: clip-space position, the shape's corner in VARYING_TEXCOORD0, the glare's
// centre (frame texture coordinates, v 0 at the top) and its (size, index) in vGlare, and where the
// fragment lands in the picture (render-target coordinates, v 0 at the bottom) in vGlarePicture.
void GlareBillboard() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
  vGlare = vec4(ATTRIBUTE_TEXCOORD1, ATTRIBUTE_TEXCOORD2);
  vGlarePicture = ATTRIBUTE_POSITION.xy * 0.5 + 0.5;
}

#FRAGMENT
uniform vec2 PIXEL_SIZE;
uniform vec2 DOWNSAMPLE_FACTOR;
uniform float OUT_TYPE;
uniform sampler2D FRAME_I;
uniform sampler2D FRAME_II;
uniform sampler2D FRAME_III;
uniform vec3 WEIGHTS;
uniform float THRESHOLD;
uniform float _ColorMode;
uniform vec3 COLOR_RANGEA;
uniform vec3 COLOR_RANGEB;
uniform float OPACITY;
uniform float MASK_VALID;
uniform sampler2D MaskTex;
uniform sampler2D TEXTURE_GLOSSINESS;
in vec2 vGlarePicture;
in vec4 vGlare;

// The mean of the block of 1 / DOWNSAMPLE_FACTOR view pixels (PIXEL_SIZE each) this pixel covers;
// OUT_TYPE 1 gives its grey (0.299 r + 0.587 g + 0.114 b) in r, g and b, anything else its colour.
void GlareDownsample() {
  vec2 block = floor(1.0 / max(DOWNSAMPLE_FACTOR, vec2(1.0 / 16.0)) + 0.5);
  vec2 first = VARYING_TEXCOORD0 - (block * 0.5 - 0.5) * PIXEL_SIZE;
  vec4 sum = vec4(0.0);
  for (int y = 0; y < 16; ++y) {
    if (float(y) >= block.y) break;
    for (int x = 0; x < 16; ++x) {
      if (float(x) >= block.x) break;
      sum += texture(TEXTURE_DIFFUSE, first + vec2(float(x), float(y)) * PIXEL_SIZE);
    }
  }
  vec4 mean = sum / (block.x * block.y);
  float grey = dot(mean.rgb, vec3(0.299, 0.587, 0.114));
  FRAGMENT_COLOR = abs(OUT_TYPE - 1.0) < 0.5 ? vec4(vec3(grey), 1.0) : vec4(mean.rgb, 1.0);
}

// WEIGHTS.x FRAME_I + WEIGHTS.y FRAME_II + WEIGHTS.z FRAME_III (a weight of 0 reads nothing).
void GlareTemporalFilter() {
  vec4 sum = WEIGHTS.z * texture(FRAME_III, VARYING_TEXCOORD0);
  if (WEIGHTS.y != 0.0) sum += WEIGHTS.y * texture(FRAME_II, VARYING_TEXCOORD0);
  if (WEIGHTS.x != 0.0) sum += WEIGHTS.x * texture(FRAME_I, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(sum.rgb, 1.0);
}

// White where the grey (red) is at least THRESHOLD (within half a level of 255), black elsewhere.
void GlareBinary() {
  float grey = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).r;
  FRAGMENT_COLOR = vec4(vec3(grey + 0.5 / 255.0 >= THRESHOLD ? 1.0 : 0.0), 1.0);
}

// The glare's colour: 0 the picture under the glare's centre, 1 that mixed half and half with
// COLOR_RANGEA, 2 between COLOR_RANGEA and COLOR_RANGEB by the glare's index (fract(0.618034 index)).
vec3 GlareTint() {
  vec3 centre = texture(TEXTURE_GLOSSINESS, vec2(vGlare.x, 1.0 - vGlare.y)).rgb;
  int mode = int(_ColorMode + 0.5);
  if (mode == 1) return mix(centre, COLOR_RANGEA, 0.5);
  if (mode == 2) return mix(COLOR_RANGEA, COLOR_RANGEB, fract(0.618034 * vGlare.w));
  return centre;
}

// The shape (TEXTURE_DIFFUSE, premultiplied) tinted, its cover a = alpha x OPACITY (x the mask's red
// where MASK_VALID is 1), finished with the draw's blend factors: mode 0 (a source-alpha over) the
// colour with a; 1 (multiply: destination colour, zero) mix(1, colour, a); 2 (screen: one, one minus
// source colour) and 22 (add: one, one) the colour times a; 3 to 21 the picture under the fragment
// mixed with Blend(mode, picture, colour) by a, opaque.
void GlareBlend() {
  vec4 shape = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 colour = clamp(shape.rgb / max(shape.a, 1.0 / 255.0), 0.0, 1.0) * GlareTint();
  float a = shape.a * OPACITY;
  if (MASK_VALID > 0.5) a *= texture(MaskTex, vec2(vGlarePicture.x, 1.0 - vGlarePicture.y)).r;
  int mode = int(_BlendMode + 0.5);
  if (mode == 0) {
    FRAGMENT_COLOR = vec4(colour, a);
  } else if (mode == 1) {
    FRAGMENT_COLOR = vec4(mix(vec3(1.0), colour, a), 1.0);
  } else if (mode == 2 || mode == 22) {
    FRAGMENT_COLOR = vec4(colour * a, a);
  } else {
    vec3 picture = texture(TEXTURE_GLOSSINESS, vGlarePicture).rgb;
    FRAGMENT_COLOR = vec4(mix(picture, clamp(Blend(mode, picture, colour), 0.0, 1.0), a), 1.0);
  }
}
