// Fragment parts of the historical-RGB package: red from TEXTURE_RED (the current frame), green from
// TEXTURE_GREEN (two frames back), blue from TEXTURE_BLUE (one frame back), alpha from the scene.
// UNIFORM_RGBSCALE spreads the channels: red is read that many texels of TEXTURE_RED to the right,
// blue as many to the left, green in place.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_RED;
uniform sampler2D TEXTURE_GREEN;
uniform sampler2D TEXTURE_BLUE;
uniform sampler2D TEXTURE_MASK;
uniform float UNIFORM_RGBSCALE;

void HistoricalRgb() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 spread = vec2(UNIFORM_RGBSCALE / float(max(textureSize(TEXTURE_RED, 0).x, 1)), 0.0);
  FRAGMENT_COLOR = vec4(texture(TEXTURE_RED, uv + spread).r, texture(TEXTURE_GREEN, uv).g,
                        texture(TEXTURE_BLUE, uv - spread).b, texture(TEXTURE_DIFFUSE, uv).a);
}
