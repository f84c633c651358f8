// Fragment parts: the camera picture (TEXTURE_DIFFUSE) denoised under the hair mask. Four linear taps
// at PIXEL_OFFSETS (1.5 texels) on the diagonals and the centre average a 4 x 4 neighbourhood; the
// mask mixes that average in, so the picture outside the hair is copied as it is.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 PIXEL_OFFSETS;

void DenoiseHair() {
  vec2 uv = PictureCoordinate();
  vec4 centre = texture(TEXTURE_DIFFUSE, uv);
  vec4 around = texture(TEXTURE_DIFFUSE, uv + vec2(PIXEL_OFFSETS.x, PIXEL_OFFSETS.y)) +
                texture(TEXTURE_DIFFUSE, uv + vec2(-PIXEL_OFFSETS.x, PIXEL_OFFSETS.y)) +
                texture(TEXTURE_DIFFUSE, uv + vec2(PIXEL_OFFSETS.x, -PIXEL_OFFSETS.y)) +
                texture(TEXTURE_DIFFUSE, uv + vec2(-PIXEL_OFFSETS.x, -PIXEL_OFFSETS.y));
  vec3 smoothed = (centre.rgb * 2.0 + around.rgb) / 6.0;
  FRAGMENT_COLOR = vec4(mix(centre.rgb, smoothed, HairMask()), 1.0);
}
