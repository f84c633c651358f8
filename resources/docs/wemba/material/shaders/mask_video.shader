// The video template's mask renders: a user picture drawn inside its tracked rectangle where its
// channel of the host's mask video is set. Positions arrive in clip space; the mask video covers the
// output as the template video does, so it is sampled at the fragment's place on the output:
// (x / 2 + 1 / 2, 1 / 2 - y / 2) for the clip-space point (x, y), the mask's top row at the top.
//
//   MaskVideoFragment_Pravo            colour: the picture at texture coordinate 0; alpha: the
//                                      picture's alpha x dot(mask texel rgb, MASK_CHANNEL)
//   MaskVideoFragment_Version2_Pravo   the same with the mask's channel picked by MASK_LOCATION
//                                      (0 red, 1 green, 2 blue)
#VERTEX
out vec2 VARYING_MASK_COORD;

void MaskVideoVertex_Pravo() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_MASK_COORD = vec2(ATTRIBUTE_POSITION.x * 0.5 + 0.5, 0.5 - ATTRIBUTE_POSITION.y * 0.5);
}

#FRAGMENT
in vec2 VARYING_MASK_COORD;
uniform sampler2D CUSTOM_TEXTURE;
uniform sampler2D MASK_TEXTURE;
uniform vec3 MASK_CHANNEL;
uniform float MASK_LOCATION;
uniform vec2 TEXTURE_SIZE;

void MaskVideoFragment_Pravo() {
  vec4 picture = texture(CUSTOM_TEXTURE, VARYING_TEXCOORD0);
  vec3 mask = texture(MASK_TEXTURE, VARYING_MASK_COORD).rgb;
  FRAGMENT_COLOR = vec4(picture.rgb, picture.a * dot(mask, MASK_CHANNEL));
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}

void MaskVideoFragment_Version2_Pravo() {
  vec4 picture = texture(CUSTOM_TEXTURE, VARYING_TEXCOORD0);
  vec3 mask = texture(MASK_TEXTURE, VARYING_MASK_COORD).rgb;
  int channel = int(clamp(floor(MASK_LOCATION + 0.5), 0.0, 2.0));
  FRAGMENT_COLOR = vec4(picture.rgb, picture.a * mask[channel]);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
