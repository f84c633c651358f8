// Fragment parts shared by the hair passes. Their quads are flipped, so VARYING_TEXCOORD0 reads a
// render target upright (v up the screen); the camera picture and the hair mask are pictures with
// their top row first, read at the picture coordinate (u, 1 - v). The mask's value is its red channel.
#FRAGMENT
uniform sampler2D TEXTURE_MASK;

vec2 PictureCoordinate() {
  return vec2(VARYING_TEXCOORD0.x, 1.0 - VARYING_TEXCOORD0.y);
}

float HairMask() {
  return clamp(texture(TEXTURE_MASK, PictureCoordinate()).r, 0.0, 1.0);
}
