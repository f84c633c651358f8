// The lipstick materials of the example (tools/authoring/lipstick_package.py). The layers' meshes
// carry clip-space positions and, as texture coordinate 0, template points in canvas pixels.
#VERTEX
void LipstickPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  // The place in the view (0..1 from the bottom left) rides in the colour.
  VARYING_COLOR0 = vec4(gl_Position.xy * 0.5 + 0.5, 0.0, 1.0);
}

// The highlight quad: the mask over the whole view, its first row at the top.
void MaskQuadPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = vec2(ATTRIBUTE_POSITION.x * 0.5 + 0.5, 0.5 - ATTRIBUTE_POSITION.y * 0.5);
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _HighTex;
uniform float _Alpha;
uniform float _ShaderStyle;
uniform float _BlendFirst;
uniform float _BlendSecond;

const vec2 OUTER[12] = vec2[12](vec2(298.00, 765.00), vec2(330.00, 749.00), vec2(363.00, 740.00), vec2(382.00, 743.00), vec2(401.00, 740.00), vec2(433.00, 750.00), vec2(465.00, 765.00), vec2(440.00, 784.00), vec2(412.00, 796.00), vec2(381.00, 800.00), vec2(351.00, 796.00), vec2(322.00, 784.00));
const vec2 INNER[8] = vec2[8](vec2(310.00, 765.00), vec2(346.00, 761.00), vec2(382.00, 763.00), vec2(417.00, 762.00), vec2(452.00, 765.00), vec2(417.00, 768.00), vec2(380.00, 770.00), vec2(346.00, 767.00));
const vec3 LIP_TABLE[5] = vec3[5](vec3(0.235294, 0.019608, 0.078431), vec3(0.549020, 0.078431, 0.196078), vec3(0.784314, 0.156863, 0.294118), vec3(0.921569, 0.352941, 0.470588), vec3(1.000000, 0.666667, 0.745098));
const vec3 MASK_COLOUR = vec3(0.823529, 0.156863, 0.313725);
const vec3 HL_COLOUR = vec3(1.000000, 0.941176, 0.941176);
const vec2 SPOT = vec2(380.50, 785.00);
const vec2 SPOT_RADII = vec2(14.0, 5.0);

bool InsideOuter(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 11; i < 12; j = i++) {
    vec2 a = OUTER[i], b = OUTER[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool InsideInner(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 7; i < 8; j = i++) {
    vec2 a = INNER[i], b = INNER[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// 1 on the lips (template canvas pixels), 0 on the skin around them and in the open mouth.
float LipCoverage(vec2 p) {
  return InsideOuter(p) && !InsideInner(p) ? 1.0 : 0.0;
}

vec3 LipTable(float l) {
  float f = clamp(l, 0.0, 1.0) * 4.0;
  int i = min(int(floor(f)), 3);
  return mix(LIP_TABLE[i], LIP_TABLE[i + 1], f - float(i));
}

// The camera picture under the fragment: the frame's first row is at the top of the view.
vec3 CameraColour() {
  return texture(_MainTex, vec2(VARYING_COLOR0.x, 1.0 - VARYING_COLOR0.y)).rgb;
}

vec3 ColorBurn(vec3 base, vec3 blend) {
  return clamp(1.0 - (1.0 - base) / max(blend, vec3(1.0 / 255.0)), 0.0, 1.0);
}

// The colouring layer, premultiplied: the lip colour from the table (1) or the mask colour (2),
// combined with the camera picture not at all (1), by multiply (2) or colour burn (3), at _Alpha.
void ShadingLayer() {
  vec3 base = CameraColour();
  vec3 colour = _ShaderStyle < 1.5 ? LipTable(dot(base, vec3(0.299, 0.587, 0.114))) : MASK_COLOUR;
  vec3 mixed = _BlendFirst < 1.5 ? colour : _BlendFirst < 2.5 ? base * colour : ColorBurn(base, colour);
  float a = clamp(_Alpha, 0.0, 1.0) * LipCoverage(VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mixed * a, a);
}

// The designed highlight: soft light (1) lightens like a screen of half the spot's strength, not
// blended (2) lays the highlight colour over at the spot's strength.
void SelfHighlightLayer() {
  vec2 d = (VARYING_TEXCOORD0 - SPOT) / SPOT_RADII;
  float h = clamp(1.0 - dot(d, d), 0.0, 1.0) * LipCoverage(VARYING_TEXCOORD0) * clamp(_Alpha, 0.0, 1.0);
  FRAGMENT_COLOR = _BlendSecond < 1.5 ? vec4(vec3(0.5 * h), 0.5 * h) : vec4(HL_COLOUR * h, h);
}

// The computed highlight: the highlight target's red over the lips, as a screen.
void ComputedHighlightLayer() {
  float h = texture(_HighTex, VARYING_COLOR0.xy).r * LipCoverage(VARYING_TEXCOORD0) * clamp(_Alpha, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(vec3(h), h);
}

void MaskAsItIs() {
  FRAGMENT_COLOR = vec4(texture(_MainTex, VARYING_TEXCOORD0).rgb, 1.0);
}
