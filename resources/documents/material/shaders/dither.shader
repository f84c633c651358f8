// The dither pass: the noise _DitheringTex tiled over the picture _MainTex by _Dithering_Coords
// (tiles across, tiles down, x offset, y offset; docs/formats.md, "Tone and colour effects"), each
// noise channel adding up to one step of 8-bit colour (black adds nothing).
#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _DitheringTex;
uniform vec4 _Dithering_Coords;

void Dither() {
  vec4 source = texture(_MainTex, VARYING_TEXCOORD0);
  vec3 noise = texture(_DitheringTex, fract(VARYING_TEXCOORD0 * _Dithering_Coords.xy + _Dithering_Coords.zw)).rgb;
  FRAGMENT_COLOR = vec4(source.rgb + noise / 255.0, source.a);
}
