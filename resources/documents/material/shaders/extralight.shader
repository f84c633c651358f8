// The extra lighting of reflective models: an emissive map added over the colour made so far, its
// strength taken from the blue channel (the height) of the bump map.
#FRAGMENT
uniform sampler2D TEXTURE_EMSSION;
uniform sampler2D TEXTURE_NORMAL;

void AddEmission() {
  float height = texture(TEXTURE_NORMAL, VARYING_TEXCOORD0).b;
  FRAGMENT_COLOR.rgb += texture(TEXTURE_EMSSION, VARYING_TEXCOORD0).rgb * height;
}
