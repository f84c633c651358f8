// The 2D sticker quad: corners through UNIFORM_MATMVP (the identity for corners already in clip
// space), shifted in clip space by UNIFORM_POSOFFSET, at the depth UNIFORM_CUSTOMER_DEPTH. The frame
// is one image (TEXTURE_DIFFUSE) or a colour and an alpha image (TEXTURE_DIFFUSE_RGB, the red channel
// of TEXTURE_DIFFUSE_ALPHA); its opacity is scaled by UNIFORM_FADE and by one minus the background
// mask TEXTURE_DIFFUSE_BGALPHA (all zero, or unbound, for stickers that are not backgrounds).
#VERTEX
uniform mat4 UNIFORM_MATMVP;
uniform vec2 UNIFORM_POSOFFSET;
uniform float UNIFORM_CUSTOMER_DEPTH;

void StickerPosition() {
  vec4 p = UNIFORM_MATMVP * vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  p.xy += UNIFORM_POSOFFSET * p.w;
  p.z = UNIFORM_CUSTOMER_DEPTH * p.w;
  gl_Position = p;
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_DIFFUSE_RGB;
uniform sampler2D TEXTURE_DIFFUSE_ALPHA;
uniform sampler2D TEXTURE_DIFFUSE_BGALPHA;
uniform float UNIFORM_FADE;

void SampleStickerFrame() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

void SampleStickerSplitFrame() {
  FRAGMENT_COLOR = vec4(texture(TEXTURE_DIFFUSE_RGB, VARYING_TEXCOORD0).rgb,
                        texture(TEXTURE_DIFFUSE_ALPHA, VARYING_TEXCOORD0).r);
}

// Straight alpha, for the normal blend.
void StickerOpacity() {
  float mask = texture(TEXTURE_DIFFUSE_BGALPHA, VARYING_TEXCOORD0).r;
  FRAGMENT_COLOR.a *= UNIFORM_FADE * (1.0 - mask);
}

// Premultiplied, for the screen and linear-dodge blends.
void StickerPremultiplied() {
  StickerOpacity();
  FRAGMENT_COLOR.rgb *= FRAGMENT_COLOR.a;
}
