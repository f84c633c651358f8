// Fragment parts: the recoloured picture (TEXTURE_DIFFUSE, a render target read upright) sharpened by
// its 4-neighbour Laplacian, SHARPEN_STRENGTH times, one texel being 1 / TEXTURE_SIZE. Its opacity is
// the hair mask, so that the picture of the layer beneath keeps every pixel outside the hair.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 TEXTURE_SIZE;
uniform float SHARPEN_STRENGTH;

void SharpenHair() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 texel = 1.0 / max(TEXTURE_SIZE, vec2(1.0));
  vec4 centre = texture(TEXTURE_DIFFUSE, uv);
  vec4 around = texture(TEXTURE_DIFFUSE, uv + vec2(texel.x, 0.0)) + texture(TEXTURE_DIFFUSE, uv - vec2(texel.x, 0.0)) +
                texture(TEXTURE_DIFFUSE, uv + vec2(0.0, texel.y)) + texture(TEXTURE_DIFFUSE, uv - vec2(0.0, texel.y));
  vec3 sharpened = centre.rgb + (4.0 * centre.rgb - around.rgb) * SHARPEN_STRENGTH;
  FRAGMENT_COLOR = vec4(clamp(sharpened, 0.0, 1.0), HairMask());
}
