// Fragment parts: the sRGB transfer function and its inverse, applied to the diffuse texture's
// colour channels (alpha is kept).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

vec3 DecodeSRGB(vec3 c) {
  vec3 low = c / 12.92;
  vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
  return mix(high, low, vec3(lessThanEqual(c, vec3(0.04045))));
}

vec3 EncodeSRGB(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 low = c * 12.92;
  vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(high, low, vec3(lessThanEqual(c, vec3(0.0031308))));
}

void SRGBToLinear() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(DecodeSRGB(source.rgb), source.a);
}

void LinearToGamma() {
  vec4 source = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(EncodeSRGB(source.rgb), source.a);
}
