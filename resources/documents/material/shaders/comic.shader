// Fragment parts: the comic picture of TEXTURE_DIFFUSE. Each colour channel is posterised to four
// levels (0, 1/3, 2/3, 1, the nearest); where the Sobel gradient of the luminance (Rec. 601 weights,
// taken over the 3x3 texels around, COMIC_STEP being one texel) is longer than COMIC_EDGE, the picture
// is inked black. The alpha stays the picture's.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 COMIC_STEP;
uniform float COMIC_EDGE;

float ComicLuma(vec2 offset) {
  vec3 c = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + offset * COMIC_STEP).rgb;
  return dot(c, vec3(0.299, 0.587, 0.114));
}

void Comic() {
  vec4 centre = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float tl = ComicLuma(vec2(-1.0, 1.0)), t = ComicLuma(vec2(0.0, 1.0)), tr = ComicLuma(vec2(1.0, 1.0));
  float l = ComicLuma(vec2(-1.0, 0.0)), r = ComicLuma(vec2(1.0, 0.0));
  float bl = ComicLuma(vec2(-1.0, -1.0)), b = ComicLuma(vec2(0.0, -1.0)), br = ComicLuma(vec2(1.0, -1.0));
  float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
  float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
  vec3 levels = floor(clamp(centre.rgb, 0.0, 1.0) * 3.0 + 0.5) / 3.0;
  float ink = step(COMIC_EDGE, length(vec2(gx, gy)));
  FRAGMENT_COLOR = vec4(levels * (1.0 - ink), centre.a);
}
