// Fragment parts of the face-area blends: dark circles, nasolabial folds. Each moves the frame
// inside its mask (the mask's red channel) by UNIFORM_STRENGTH, clamped to 0..1.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_ORIGIN;
uniform sampler2D TEXTURE_SPECULAR;
uniform sampler2D TEXTURE_EYEMASK;
uniform sampler2D TEXTURE_MASK;
uniform sampler2D TEXTURE_BLUR1;
uniform float UNIFORM_STRENGTH;
uniform float UNIFORM_SCALE;

// Dark circles: where the frame (TEXTURE_ORIGIN) is darker than its twice-blurred copy
// (TEXTURE_SPECULAR), the shadow under the eye, it is lifted to the blur's level.
void BlackEyesCircles() {
  vec4 origin = texture(TEXTURE_ORIGIN, VARYING_TEXCOORD0);
  vec3 around = texture(TEXTURE_SPECULAR, VARYING_TEXCOORD0).rgb;
  float mask = texture(TEXTURE_EYEMASK, VARYING_TEXCOORD0).r;
  float weight = clamp(UNIFORM_STRENGTH, 0.0, 1.0) * mask;
  FRAGMENT_COLOR = vec4(mix(origin.rgb, max(origin.rgb, around), weight), origin.a);
}

// Nasolabial folds: the frame (TEXTURE_DIFFUSE) moves towards its blur (TEXTURE_BLUR1), and a fold
// darker than the blur is lifted by UNIFORM_SCALE x its depth besides.
void NasolabialBlend() {
  vec4 origin = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 blurred = texture(TEXTURE_BLUR1, VARYING_TEXCOORD0).rgb;
  float mask = texture(TEXTURE_MASK, VARYING_TEXCOORD0).r;
  float depth = max(dot(blurred - origin.rgb, vec3(0.299, 0.587, 0.114)), 0.0);
  vec3 lifted = min(max(origin.rgb, blurred) + depth * UNIFORM_SCALE * 0.1, vec3(1.0));
  float weight = clamp(UNIFORM_STRENGTH, 0.0, 1.0) * mask;
  FRAGMENT_COLOR = vec4(mix(origin.rgb, lifted, weight), origin.a);
}
