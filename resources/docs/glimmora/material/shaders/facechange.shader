// Face overlays on the face mesh. The mesh positions are clip coordinates, drawn as they are; the
// picture coordinate is the vertex's template-normalised coordinate (ATTRIBUTE_TEXCOORD2) mapped
// through UNIFORM_FACETEXPARA (scale in xy, offset in zw). Outside the picture nothing is drawn over
// (a transparent border). The picture is one image (TEXTURE_BACKG) or a colour and an alpha image
// (TEXTURE_BACKG_RGB, the red channel of TEXTURE_BACKG_ALPHA); its opacity is scaled by
// UNIFORM_ALPHACOF. The blend parts blend it with the picture beneath (TEXTURE_DIFFUSE, the output of
// the sub-layers before the overlay's own) and write the blend with the picture's opacity, which the
// materials mix over what the target holds: overlays sharing a sub-layer (those of equal order on
// other heads, or of one head) keep each other's pixels wherever their own picture is transparent.
// An overlay with a lip table (TEXTURE_LUT, UNIFORM_LIPTABLE 1) grades its blend through it: a 512 x
// 512 table of 64 levels a channel, 8 x 8 tiles of 64 x 64 (the tile by blue, the column by red, the
// row by green; docs/formats.md, "Colour tables").
#VERTEX
uniform vec4 UNIFORM_FACETEXPARA;
out vec2 VARYING_SCREENUV;

void FacePosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD2 * UNIFORM_FACETEXPARA.xy + UNIFORM_FACETEXPARA.zw;
  VARYING_SCREENUV = ATTRIBUTE_POSITION.xy * 0.5 + 0.5;
}

#FRAGMENT
uniform sampler2D TEXTURE_BACKG;
uniform sampler2D TEXTURE_BACKG_RGB;
uniform sampler2D TEXTURE_BACKG_ALPHA;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_LUT;
uniform float UNIFORM_ALPHACOF;
uniform float UNIFORM_LIPTABLE;
in vec2 VARYING_SCREENUV;

float InsidePicture(vec2 uv) {
  return step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
}

void SampleOverlay() {
  FRAGMENT_COLOR = texture(TEXTURE_BACKG, VARYING_TEXCOORD0);
  FRAGMENT_COLOR.a *= UNIFORM_ALPHACOF * InsidePicture(VARYING_TEXCOORD0);
}

void SampleOverlaySplit() {
  FRAGMENT_COLOR = vec4(texture(TEXTURE_BACKG_RGB, VARYING_TEXCOORD0).rgb,
                        texture(TEXTURE_BACKG_ALPHA, VARYING_TEXCOORD0).r);
  FRAGMENT_COLOR.a *= UNIFORM_ALPHACOF * InsidePicture(VARYING_TEXCOORD0);
}

vec3 Beneath() {
  return texture(TEXTURE_DIFFUSE, VARYING_SCREENUV).rgb;
}

// One colour through the 64-level table: the two tiles around its blue, mixed.
vec3 ColourTable(vec3 colour) {
  float blue = colour.b * 63.0;
  vec2 tileLow = vec2(mod(floor(blue), 8.0), floor(floor(blue) / 8.0));
  vec2 tileHigh = vec2(mod(ceil(blue), 8.0), floor(ceil(blue) / 8.0));
  vec2 inTile = (colour.rg * 63.0 + 0.5) / 512.0;
  vec3 low = texture(TEXTURE_LUT, tileLow / 8.0 + inTile).rgb;
  vec3 high = texture(TEXTURE_LUT, tileHigh / 8.0 + inTile).rgb;
  return mix(low, high, fract(blue));
}

// The blend at the picture's opacity, through the lip table when there is one; the material's
// blending mixes it over the target.
void MixOver(vec3 blended) {
  vec3 colour = clamp(blended, 0.0, 1.0);
  if (UNIFORM_LIPTABLE > 0.5) colour = ColourTable(colour);
  FRAGMENT_COLOR = vec4(colour, FRAGMENT_COLOR.a);
}

void BlendNormal() {
  MixOver(FRAGMENT_COLOR.rgb);
}

void BlendMultiply() {
  vec3 b = Beneath();
  MixOver(b * FRAGMENT_COLOR.rgb);
}

void BlendScreen() {
  vec3 b = Beneath();
  MixOver(1.0 - (1.0 - b) * (1.0 - FRAGMENT_COLOR.rgb));
}

void BlendLinearDodge() {
  vec3 b = Beneath();
  MixOver(b + FRAGMENT_COLOR.rgb);
}

void BlendSoftLight() {
  vec3 b = Beneath();
  vec3 s = FRAGMENT_COLOR.rgb;
  MixOver(mix(2.0 * b * s + b * b * (1.0 - 2.0 * s), sqrt(b) * (2.0 * s - 1.0) + 2.0 * b * (1.0 - s),
              step(0.5, s)));
}

void BlendOverlay() {
  vec3 b = Beneath();
  vec3 s = FRAGMENT_COLOR.rgb;
  MixOver(mix(2.0 * b * s, 1.0 - 2.0 * (1.0 - b) * (1.0 - s), step(0.5, b)));
}
