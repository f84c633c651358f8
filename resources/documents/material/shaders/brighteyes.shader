// Fragment part of the bright-eye blend: inside the soft eye mask (TEXTURE_EYEMASK, red) the frame
// (TEXTURE_ORIGIN) is brightened by UNIFORM_BRIGHTSCALE x 5 % and its highlights over the blurred
// frame (TEXTURE_DIFFUSE) raised by UNIFORM_BRIGHTSCALE x 10 % (nothing is darkened), weighted by
// UNIFORM_STRENGTH (0..1).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ORIGIN;
uniform sampler2D TEXTURE_EYEMASK;
uniform float UNIFORM_STRENGTH;
uniform float UNIFORM_BRIGHTSCALE;

void BrightEyeBlend() {
  vec4 origin = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0);
  vec3 blurred = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  float mask = texture(TEXTURE_EYEMASK, VARYING_TEXCOORD0).r;
  vec3 bright = origin.rgb * (1.0 + UNIFORM_BRIGHTSCALE * 0.05) + max(origin.rgb - blurred, 0.0) * UNIFORM_BRIGHTSCALE * 0.1;
  float weight = clamp(UNIFORM_STRENGTH, 0.0, 1.0) * mask;
  FRAGMENT_COLOR = vec4(mix(origin.rgb, clamp(bright, 0.0, 1.0), weight), origin.a);
}
