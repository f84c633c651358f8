// Parts of the hair colour materials.
//
// The recolour quads cover the frame: HairFramePosition places the vertex with the scene's camera and
// hands on its frame coordinate (0 to 1, y up), whatever the quad's own texture coordinates. The
// colour image (TEXTURE_TO_COLOR, a render target) is read there; the picture (TEXTURE_DIFFUSE) and
// the hair mask (TEXTURE_MASK, its red channel) are pictures with their top row first, read at
// (x, 1 - y). The colour source is PURECOLOR when ISPURECOLOR is below 1.5, else the colour image;
// the hair weight is the mask times MASKRATIO (up to 1) times the colour image's alpha, which is 1
// inside the turned hair box and 0 elsewhere.
#VERTEX
void HairFramePosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_TO_COLOR;
uniform sampler2D TEXTURE_MASK;
uniform float isEditor;
uniform float BIRGHTNESS;
uniform float STRENGTH;
uniform float MASKRATIO;
uniform float ISPURECOLOR;
uniform vec4 PURECOLOR;

void HairBoxColour() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

vec2 HairPictureCoordinate() {
  return vec2(VARYING_TEXCOORD0.x, 1.0 - VARYING_TEXCOORD0.y);
}

float HairLuma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

vec3 HairClipColor(vec3 c) {
  float l = HairLuma(c);
  float low = min(min(c.r, c.g), c.b), high = max(max(c.r, c.g), c.b);
  if (low < 0.0) c = l + (c - l) * l / max(l - low, 1e-5);
  if (high > 1.0) c = l + (c - l) * (1.0 - l) / max(high - l, 1e-5);
  return clamp(c, 0.0, 1.0);
}

vec3 HairWithLuma(vec3 c, float l) {
  return HairClipColor(c + (l - HairLuma(c)));
}

vec4 HairPicture() {
  return texture(TEXTURE_DIFFUSE, HairPictureCoordinate());
}

vec3 HairSource() {
  return ISPURECOLOR < 1.5 ? PURECOLOR.rgb : texture(TEXTURE_TO_COLOR, VARYING_TEXCOORD0).rgb;
}

float HairWeight() {
  float mask = clamp(texture(TEXTURE_MASK, HairPictureCoordinate()).r * MASKRATIO, 0.0, 1.0);
  return mask * texture(TEXTURE_TO_COLOR, VARYING_TEXCOORD0).a;
}

// The colour's hue and saturation at the hair's shade: its luma raised to BIRGHTNESS (below 1
// brightens), mixed in by STRENGTH times the hair weight.
void HairRecolour() {
  vec4 picture = HairPicture();
  float shade = pow(clamp(HairLuma(picture.rgb), 0.0, 1.0), max(BIRGHTNESS, 1e-3));
  vec3 coloured = HairWithLuma(HairSource(), shade);
  FRAGMENT_COLOR = vec4(mix(picture.rgb, coloured, clamp(STRENGTH, 0.0, 1.0) * HairWeight()), 1.0);
}
