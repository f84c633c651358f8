// The duotone: the luminance of TEXTURE_DIFFUSE between two colours.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec4 DUOTONE_DARK;
uniform vec4 DUOTONE_LIGHT;

void Duotone() {
  vec3 picture = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  float luminance = dot(picture, vec3(0.299, 0.587, 0.114));
  FRAGMENT_COLOR = vec4(mix(DUOTONE_DARK.rgb, DUOTONE_LIGHT.rgb, luminance), 1.0);
}
