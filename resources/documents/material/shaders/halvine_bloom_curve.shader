// The fixed-size bloom's composite (docs/formats.md, "Blooms"): BLOOM_PARAM = (bloom gain, scene
// gain, curve share, bloom saturation); the result mapped channel by channel through the 256 x 1
// tone curve TEXTURE_CURVE (nearest) by the curve share.
#FRAGMENT
uniform vec4 BLOOM_PARAM;
void HalvineBloomCurve() {
  vec4 scene = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 bloom = pow(max(texture(TEXTURE_BLOOM, VARYING_TEXCOORD0).rgb, 0.0), vec3(max(GAMMA, 0.01)));
  float l = HalvineLuma(bloom);
  bloom = max(vec3(l) + (bloom - vec3(l)) * (1.0 + BLOOM_PARAM.w), 0.0) * BLOOM_PARAM.x;
  vec3 c = clamp(HalvineCompress(scene.rgb * BLOOM_PARAM.y + bloom), 0.0, 1.0);
  vec3 curved = vec3(texture(TEXTURE_CURVE, vec2((c.r * 255.0 + 0.5) / 256.0, 0.5)).r,
                     texture(TEXTURE_CURVE, vec2((c.g * 255.0 + 0.5) / 256.0, 0.5)).g,
                     texture(TEXTURE_CURVE, vec2((c.b * 255.0 + 0.5) / 256.0, 0.5)).b);
  FRAGMENT_COLOR = vec4(mix(c, curved, clamp(BLOOM_PARAM.z, 0.0, 1.0)), scene.a);
}
