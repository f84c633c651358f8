// advancedbloom's composite (docs/formats.md, "Blooms").
#FRAGMENT
// advancedbloom: the scene plus bloom^GAMMA times BLOOM_PARAM, compressed, clamped.
uniform float BLOOM_PARAM;
void HalvineBloom() {
  vec4 scene = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 bloom = pow(max(texture(TEXTURE_BLOOM, VARYING_TEXCOORD0).rgb, 0.0), vec3(max(GAMMA, 0.01)));
  FRAGMENT_COLOR = vec4(clamp(HalvineCompress(scene.rgb + bloom * BLOOM_PARAM), 0.0, 1.0), scene.a);
}
